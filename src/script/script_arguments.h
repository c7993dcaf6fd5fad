// Script errors raised from engine functions, the checked readers of script arguments that every
// binding uses, and the pushers of their results.
#pragma once

#include <limits>

#include "script/lua_headers.h"

namespace brio {

// The text of every argument error.
inline constexpr const char* kWrongArgumentText = "Wrong argument for function";

// Formats the message (at most 1020 characters) and raises it as a script error of the calling
// script, prefixed with the script's position like luaL_error. Does not return. It long-jumps in
// the C build of Lua: the caller must hold no object with a destructor on its stack.
[[noreturn]] void RaiseScriptError(lua_State* L, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// A script number as the engine's single-precision float; beyond the float range it becomes an
// infinity instead of an undefined conversion.
inline float ScriptNumberToFloat(lua_Number value) {
  constexpr lua_Number kLargest = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (value > kLargest) return kInfinity;
  if (value < -kLargest) return -kInfinity;
  return static_cast<float>(value);
}

// Raises "Wrong argument for function" with a second line that names the function, the
// argument's position, what was expected ("a number") and what the script gave:
//   [string "init.lua"]:12: Wrong argument for function
//   argument 1 of Entity:CppSetParent: an Entity expected, got the number 5
[[noreturn]] void RaiseArgumentError(lua_State* L, int index, const char* expected);

// A string or number argument as text.
const char* CheckStringArgument(lua_State* L, int index);
// A number or numeric string argument.
float CheckNumberArgument(lua_State* L, int index);
// A string or number argument as text, or null for anything else and when missing.
const char* OptStringArgument(lua_State* L, int index);
// A number or numeric string argument, or `fallback` for anything else and when missing.
// Drawing functions read several for every sprite, most with the fallback 0, which lua_tonumber
// already gives for what is not a number: that case is answered inline.
float OptNumberArgumentWithFallback(lua_State* L, int index, float fallback);
inline float OptNumberArgument(lua_State* L, int index, float fallback) {
  if (fallback == 0) return ScriptNumberToFloat(lua_tonumber(L, index));
  return OptNumberArgumentWithFallback(L, index, fallback);
}
// The second script argument (the first after self) must be a boolean; returns its truth.
bool CheckBoolArgument(lua_State* L);
// An optional flag: the truth of a boolean argument, `fallback` for anything else and when
// missing (so only the boolean true is true when the fallback is false).
inline bool OptFlagArgument(lua_State* L, int index, bool fallback) {
  return lua_isboolean(L, index) ? lua_toboolean(L, index) != 0 : fallback;
}

// Results: each pushes one value and returns 1, the count a binding returns.
inline int PushBool(lua_State* L, bool value) {
  lua_pushboolean(L, value);
  return 1;
}
inline int PushNumber(lua_State* L, float value) {
  lua_pushnumber(L, value);
  return 1;
}
inline int PushString(lua_State* L, const char* text) {
  lua_pushstring(L, text);
  return 1;
}

}  // namespace brio
