// Readers and writers of the keys of a scene object's layout table (the table on top of the
// stack), used by every layout hook: numbers accept numeric strings and texts accept numbers, as
// the table readers of script_fields.h do; a key of an unusable type is left alone, so
// malformed layouts change nothing.
#pragma once

#include <string>

#include "scene/scene_lua_helpers.h"
#include "script/script_fields.h"

namespace brio {

// table[key] when it is a boolean.
inline void ReadLayoutBool(lua_State* L, const char* key, bool* value) {
  lua_getfield(L, -1, key);
  if (lua_isboolean(L, -1)) *value = lua_toboolean(L, -1);
  lua_pop(L, 1);
}

// table[key] when it is a number or a numeric string.
inline void ReadLayoutNumber(lua_State* L, const char* key, float* value) {
  if (HasNumberField(L, key)) *value = GetNumberField(L, key);
}

// table[key] when it is a string or a number (as its text).
inline void ReadLayoutString(lua_State* L, const char* key, std::string* value) {
  if (const char* text = GetStringField(L, key)) *value = text;
}

// An animatable property: a number sets it, another string is a keyframe text.
inline void ReadLayoutAnimatable(lua_State* L, const char* key, InterpolatedFloat* property) {
  lua_getfield(L, -1, key);
  SetAnimatableFromScript(L, -1, property);
  lua_pop(L, 1);
}

// The name of a layer function that handles an event of the object.
inline void ReadLayoutHandler(lua_State* L, const char* key, HandlerBinding* handler) {
  if (const char* name = GetStringField(L, key)) {
    handler->layer_function = name;
    handler->has_layer_function = true;
  }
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
