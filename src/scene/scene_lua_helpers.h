// Helpers shared by the scene classes' bindings: pushing object tables and lists, animatable
// properties set from script values, and the one-owner rule of adoption.
#pragma once

#include <vector>

#include "scene/game_class.h"
#include "script/script_arguments.h"
#include "script/script_class.h"

namespace brio {

// The user-visible text of the script error for an object that has an owner elsewhere.
inline constexpr const char* kAlreadyAttachedText =
    "This object is already attached elsewhere: an object can have one owner only";

// An animatable property's current value, for FieldGetter.
inline int PushScriptValue(lua_State* L, const InterpolatedFloat& property) {
  return PushNumber(L, property.value());
}

// Sets an animatable property from the script value at `index`: a number (or numeric string)
// sets the value, another string is a keyframe text, anything else changes nothing.
void SetAnimatableFromScript(lua_State* L, int index, InterpolatedFloat* property);
// The same for a setter's argument (SetX, SetXY, SetAlphaTestValue ...). In developer mode a value
// that changes nothing (neither a number nor a string: a table, a boolean, nil, a missing
// argument) is warned about once for each script line that passes one.
void SetAnimatableArgument(lua_State* L, int index, InterpolatedFloat* property);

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

// The optional pattern argument: a string at index 2, else null.
inline const char* OptionalPattern(lua_State* L) {
  return lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : nullptr;
}

}  // namespace brio
