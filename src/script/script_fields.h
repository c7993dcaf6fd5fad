// Readers of the fields of the script table on top of the stack, for engine code that takes
// tables from scripts. Each leaves the stack as it found it; when the top is not a table they
// answer false, null or 0 without looking further.
#pragma once

#include "script/lua_headers.h"

namespace brio {

// table[name] is a string or a number.
bool HasStringField(lua_State* L, const char* name);
// table[name] is a number or a string convertible to one.
bool HasNumberField(lua_State* L, const char* name);
// table[name] as text (numbers converted), null when it is neither. The text stays valid while
// the table lives (a converted number is kept alive beside the table).
const char* GetStringField(lua_State* L, const char* name);
// table[name] as a number (numbers and numeric strings), 0 otherwise.
float GetNumberField(lua_State* L, const char* name);
// True only when table[name] is the boolean true.
bool GetBoolField(lua_State* L, const char* name);

}  // namespace brio
