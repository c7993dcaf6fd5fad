// Helpers shared by the scene classes' script methods: pushing object tables and lists, and the
// checked reading of object arguments.
#pragma once

#include <vector>

#include "scene/game_class.h"
#include "script/script_arguments.h"

namespace brio {

inline constexpr const char* kAlreadyAttachedText =
    "This object is already attached elsewhere: an object can have one owner only";

inline int PushBool(lua_State* L, bool value) {
  lua_pushboolean(L, value);
  return 1;
}

inline int PushNumber(lua_State* L, float value) {
  lua_pushnumber(L, value);
  return 1;
}

// Pushes the object's table; nothing (zero results) for a null object.
inline int PushObjectOrNothing(lua_State* L, GameClass* object) {
  if (!object) return 0;
  PushBoundTable(L, object);
  return 1;
}

// Pushes an array (1-based) of the tables of the living objects whose ids match the pattern.
template <class T>
int PushLivingObjects(lua_State* L, const std::vector<T*>& objects, const char* pattern) {
  lua_newtable(L);
  int index = 1;
  for (T* object : objects) {
    if (object->dead || !MatchesIdPattern(object->id, pattern)) continue;
    PushBoundTable(L, object);
    lua_rawseti(L, -2, index++);
  }
  return 1;
}

// The first living object with that id, or null.
template <class T>
T* FindLivingById(const std::vector<T*>& objects, const char* name) {
  for (T* object : objects) {
    if (!object->dead && object->id == name) return object;
  }
  return nullptr;
}

// The optional pattern argument: a string at index 2, else null.
inline const char* OptionalPattern(lua_State* L) {
  return lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : nullptr;
}

}  // namespace brio
