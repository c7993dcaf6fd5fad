// A time limit for script code the engine runs on a developer's behalf (a console command): once
// it has run longer than the limit, the next instruction-count check raises a script error.
#pragma once

#include "script/lua_headers.h"

namespace brio {

// The error text of a stopped command.
// Formatted by the interpreter, whose %f prints the shortest form ("5", "0.2").
inline constexpr const char* kScriptTimeLimitText =
    "The command ran for more than %f seconds and was stopped.";

// While alive, script code run in `L` is stopped with a script error once `seconds` of real time
// have passed. LuaJIT's compiled code never reaches the count hook, so the compiler is off (and
// its traces flushed) for the guard's life.
class ScopedScriptTimeLimit {
 public:
  ScopedScriptTimeLimit(lua_State* L, double seconds);
  ~ScopedScriptTimeLimit();
  ScopedScriptTimeLimit(const ScopedScriptTimeLimit&) = delete;
  ScopedScriptTimeLimit& operator=(const ScopedScriptTimeLimit&) = delete;

 private:
  lua_State* state_;
};

}  // namespace brio
