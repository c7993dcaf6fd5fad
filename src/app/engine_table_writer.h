// Writers of the tables the engine itself fills outside any protected call (mouse, touchpad,
// brio): raw lookups and raw writes only, so that no metamethod of a script's ever runs there.
#pragma once

#include <string_view>

#include "script/lua_headers.h"

namespace brio {

// Pushes the global `name` when it is a table and returns true; pushes nothing otherwise.
bool PushGlobalTableRaw(lua_State* L, const char* name);

// table[field] = value, for the table on top of the stack.
void SetNumberFieldRaw(lua_State* L, const char* field, lua_Number value);
void SetBooleanFieldRaw(lua_State* L, const char* field, bool value);
void SetStringFieldRaw(lua_State* L, const char* field, std::string_view value);

}  // namespace brio
