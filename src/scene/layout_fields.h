// Readers and writers of the keys of a scene object's layout table (the table on top of the
// stack): a key of the wrong type is left alone, so malformed layouts change nothing.
#pragma once

#include "script/lua_headers.h"
#include "script/script_arguments.h"

namespace brio {

// table[key] when it is a boolean.
inline void ReadLayoutBool(lua_State* L, const char* key, bool* value) {
  lua_getfield(L, -1, key);
  if (lua_isboolean(L, -1)) *value = lua_toboolean(L, -1);
  lua_pop(L, 1);
}

// Whether table[key] is a number.
inline bool HasLayoutNumber(lua_State* L, const char* key) {
  lua_getfield(L, -1, key);
  bool is_number = lua_type(L, -1) == LUA_TNUMBER;
  lua_pop(L, 1);
  return is_number;
}

// table[key] when it is a number.
inline void ReadLayoutNumber(lua_State* L, const char* key, float* value) {
  lua_getfield(L, -1, key);
  if (lua_type(L, -1) == LUA_TNUMBER) *value = ScriptNumberToFloat(lua_tonumber(L, -1));
  lua_pop(L, 1);
}

// table[key] when it is a string (numbers do not count), else null; the table keeps the string alive.
inline const char* LayoutStringOnly(lua_State* L, const char* key) {
  lua_getfield(L, -1, key);
  const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
  lua_pop(L, 1);
  return text;
}

inline void WriteLayoutBool(lua_State* L, const char* key, bool value) {
  lua_pushboolean(L, value);
  lua_setfield(L, -2, key);
}

inline void WriteLayoutNumber(lua_State* L, const char* key, float value) {
  lua_pushnumber(L, value);
  lua_setfield(L, -2, key);
}

inline void WriteLayoutString(lua_State* L, const char* key, const char* text) {
  lua_pushstring(L, text);
  lua_setfield(L, -2, key);
}

}  // namespace brio
