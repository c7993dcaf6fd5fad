// Helpers for tests of script bindings: a script state for the test's lifetime, running snippets
// with failures reported to GoogleTest, and the sweep that calls every registered engine function
// and method with bad arguments.
#pragma once

#include <string>

#include "script/lua_headers.h"

namespace brio::testing {

// While alive: the process's script state exists (created, and closed at the end).
class ScopedScriptState {
 public:
  ScopedScriptState();
  ~ScopedScriptState();
  ScopedScriptState(const ScopedScriptState&) = delete;
  ScopedScriptState& operator=(const ScopedScriptState&) = delete;
  lua_State* state() const { return state_; }

 private:
  lua_State* state_;
};

// Runs `code` in the script state; a load or run error fails the test with the interpreter's text.
void RunLua(const std::string& code);
// The result of `return <expression>` converted to text ("nil", "true", numbers as Lua prints them).
std::string EvalLua(const std::string& expression);

// Calls every global engine function (and every method of one object of every NewCpp class) with
// each bad argument list (nil, numbers, strings, tables, fake engine tables, light userdata,
// functions, booleans), each function in a child process. A child may end through a script
// error (caught) or a fatal engine error, never by a crash or a sanitizer report.
void ExpectBadArgumentsAreHandled();

}  // namespace brio::testing
