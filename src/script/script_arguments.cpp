// RaiseScriptError and the argument readers.
#include "script/script_arguments.h"

#include <cstdarg>
#include <cstdio>

#include "base/report.h"
#include "script/call_description.h"

namespace brio {

void RaiseScriptError(lua_State* L, const char* format, ...) {
  char message[kReportTextLimit + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  // Level 1 is the function that called the running engine function. When that is not a script
  // line, luaL_where pushes an empty string, so the concat below still finds its two values.
  luaL_where(L, 1);
  lua_pushstring(L, message);
  lua_concat(L, 2);
  lua_error(L);
  __builtin_unreachable();
}

// Both descriptions go into plain char arrays, which need no destructor when the raise jumps out
// of this frame.
void RaiseArgumentError(lua_State* L, int index, const char* expected) {
  char position[160], given[96];
  DescribeArgumentPosition(L, index, position, sizeof position);
  DescribeScriptValue(L, index, given, sizeof given);
  RaiseScriptError(L, "%s\n%s: %s expected, got %s", kWrongArgumentText, position, expected, given);
}

const char* CheckStringArgument(lua_State* L, int index) {
  if (!lua_isstring(L, index)) RaiseArgumentError(L, index, "a string");
  // For a number, lua_tostring turns the stack slot itself into a string. Lua owns the text, so
  // the pointer holds only while that value stays reachable.
  return lua_tostring(L, index);
}

float CheckNumberArgument(lua_State* L, int index) {
  if (!lua_isnumber(L, index)) RaiseArgumentError(L, index, "a number");
  return ScriptNumberToFloat(lua_tonumber(L, index));
}

const char* OptStringArgument(lua_State* L, int index) {
  return lua_isstring(L, index) ? lua_tostring(L, index) : nullptr;
}

// Only a 0 from lua_tonumber needs the second look. Scripts leave most optional numbers out, so a
// missing argument is answered from the stack height alone.
float OptNumberArgumentWithFallback(lua_State* L, int index, float fallback) {
  if (index > lua_gettop(L)) return fallback;
  lua_Number value = lua_tonumber(L, index);
  // A real 0 or the string "0" passes lua_isnumber and is returned as 0; nil or "abc" also
  // converts to 0 but gets the fallback.
  if (value == 0 && !lua_isnumber(L, index)) return fallback;
  return ScriptNumberToFloat(value);
}

bool CheckBoolArgument(lua_State* L) {
  // Nil or a missing argument raises here instead of counting as false.
  if (!lua_isboolean(L, 2)) RaiseArgumentError(L, 2, "a boolean");
  return lua_toboolean(L, 2);
}

}  // namespace brio
