// Raw table access for the tables the engine writes between script calls.
#include "app/engine_table_writer.h"

namespace brio {

// Finds a global table and fills its fields without metamethods; a successful lookup leaves the
// table on the stack for the setters and for the caller to pop.
bool PushGlobalTableRaw(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (lua_istable(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

void SetNumberFieldRaw(lua_State* L, const char* field, lua_Number value) {
  lua_pushstring(L, field);
  lua_pushnumber(L, value);
  // The table sits at -3, under key and value; lua_rawset pops both.
  lua_rawset(L, -3);
}

void SetBooleanFieldRaw(lua_State* L, const char* field, bool value) {
  lua_pushstring(L, field);
  lua_pushboolean(L, value);
  lua_rawset(L, -3);
}

void SetStringFieldRaw(lua_State* L, const char* field, std::string_view value) {
  lua_pushstring(L, field);
  lua_pushlstring(L, value.data(), value.size());
  lua_rawset(L, -3);
}

}  // namespace brio
