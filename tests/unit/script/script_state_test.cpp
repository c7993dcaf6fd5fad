// The script state: which libraries scripts reach, closing, and the panic handler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "script/script_state.h"
#include "script_test_support.h"

namespace brio::testing {
namespace {

TEST(ScriptStateTest, OpensOnlyTheEngineLibraries) {
  ScopedScriptState state;
  for (const char* name : {"table", "string", "math", "debug", "coroutine", "pcall", "print"}) {
    EXPECT_NE(EvalLua(name), "nil") << name;
  }
  for (const char* name : {"io", "os", "package", "require", "module", "jit", "ffi", "bit"}) {
    EXPECT_EQ(EvalLua(name), "nil") << name;
  }
  EXPECT_EQ(EvalLua("debug.getregistry()._LOADED.jit"), "nil");
  EXPECT_EQ(EvalLua("debug.getregistry()._PRELOAD"), "nil");
}

// Lua 5.1.5's default compatibility functions, on either runtime: math.mod is math.fmod and
// string.gfind is string.gmatch.
TEST(ScriptStateTest, OffersLua51sCompatibilityFunctions) {
  ScopedScriptState state;
  EXPECT_EQ(EvalLua("tostring(math.mod == math.fmod) .. ' ' .. tostring(string.gfind == string.gmatch)"),
            "true true");
  EXPECT_EQ(EvalLua("math.mod(7, 3) .. ' ' .. math.mod(-7, 3) .. ' ' .. math.mod(5.5, 2)"), "1 -1 1.5");
  RunLua("words = {} for w in string.gfind('one two', '%a+') do words[#words + 1] = w end");
  EXPECT_EQ(EvalLua("table.concat(words, ',')"), "one,two");
}

// Start-up seeds the process's generator; math.random must follow it with either runtime.
TEST(ScriptStateTest, MathRandomFollowsTheProcessSeed) {
  auto first_draws = [](unsigned seed) {
    std::srand(seed);
    ScopedScriptState state;
    return EvalLua("math.random(1000000) .. ' ' .. math.random(1000000)");
  };
  EXPECT_EQ(first_draws(1), first_draws(1));
  EXPECT_NE(first_draws(1), first_draws(2));
}

TEST(ScriptStateTest, CreatesOneStateAndForgetsItWhenClosed) {
  EXPECT_FALSE(HasScriptState());
  CreateScriptState();
  lua_State* first = GetScriptState();
  CreateScriptState();
  EXPECT_EQ(GetScriptState(), first);
  CloseScriptState();
  EXPECT_FALSE(HasScriptState());
  EXPECT_EQ(GetScriptState(), nullptr);
  CloseScriptState();
}

// The error is raised on a thread of its own: no C++ frame there may catch LuaJIT's unwinding,
// as none does at the process entry.
TEST(ScriptStateDeathTest, UnprotectedErrorPanics) {
  ScopedScriptState state;
  auto raise = [&state] {
    lua_pushstring(state.state(), "boom");
    lua_error(state.state());
  };
  EXPECT_EXIT(std::thread(raise).join(), ::testing::ExitedWithCode(1),
              "PANIC: unprotected error in call to Lua API \\(boom\\)\n");
}

}  // namespace
}  // namespace brio::testing
