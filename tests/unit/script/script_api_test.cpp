// Start-up registration: classes, then function families, then tables; and the bad-argument
// sweep over everything registered.
#include "script/script_api.h"

#include <gtest/gtest.h>

#include "test_classes.h"

namespace brio::testing {
namespace {

// Pushes one value and returns 1, so the pushed and returned counts agree.
int Answer(lua_State* L) {
  lua_pushnumber(L, 42);
  return 1;
}

// The second entry reuses the name of Lua's own print, to show that a family registered later wins
// over the library.
const ScriptFunction kFirstFamily[] = {{"first_answer", Native<&Answer>, {"→ 42", "answers"}},
                                       {"print", Native<&Answer>, {"→ 42", "answers too"}}};
const ScriptFunction kSecondFamily[] = {{"second_answer", Native<&Answer>, {"→ 42", "answers"}}};

TEST(ScriptApiTest, RegistersClassesFamiliesAndTablesInOrder) {
  ScopedScriptState state;
  // Static storage lets the captureless lambdas below use the string and still convert to plain
  // function pointers. It outlives a single run, hence the clear.
  static std::string order;
  order.clear();
  static const ScriptClassRegistration classes[] = {
      {&TestSprite::kScriptClass, [](lua_State* L) { order += "class "; }},
      ClassRegistration<TestSprite>,
  };
  static const ScriptFunctionFamily families[] = {{.functions = kFirstFamily}, {.functions = kSecondFamily}};
  static const ScriptGlobal tables[] = {{"mouse", [](lua_State* L) {
                                           // The comma expression pushes the global, then yields
                                           // -1 as the index to test. If the families were not yet
                                           // registered, second_answer would be nil and "early"
                                           // would be recorded instead of "tables".
                                           order += lua_isnil(L, (lua_getglobal(L, "second_answer"), -1))
                                                        ? "early "
                                                        : "tables";
                                           // Removes the global pushed by the check above, before
                                           // the new table takes its place on the stack.
                                           lua_pop(L, 1);
                                           lua_newtable(L);
                                           lua_setglobal(L, "mouse");
                                         }}};
  RegisterScriptApi(state.state(), ScriptApi{classes, families, tables});
  // One string proves the sequence: the class hook ran first, and the table hook ran once the
  // functions existed.
  EXPECT_EQ(order, "class tables");
  EXPECT_EQ(EvalLua("first_answer() + second_answer()"), "84");
  EXPECT_EQ(EvalLua("print()"), "42");  // a family may replace a library function
  EXPECT_EQ(EvalLua("type(mouse)"), "table");
  EXPECT_EQ(EvalLua("type(NewCppTestSprite())"), "table");

  // Three globals are pushed one after another, and index -1 always means the latest. A registered
  // function counts as an engine function, while a class constructor and Lua's own pcall do not.
  // The pop of 3 at the end clears them together.
  lua_getglobal(state.state(), "first_answer");
  EXPECT_TRUE(IsEngineFunction(state.state(), -1));
  lua_getglobal(state.state(), "NewCppTestSprite");
  EXPECT_FALSE(IsEngineFunction(state.state(), -1));
  lua_getglobal(state.state(), "pcall");
  EXPECT_FALSE(IsEngineFunction(state.state(), -1));
  lua_pop(state.state(), 3);
}

// The test functions (fatal_error and unbalanced end through the fatal path, which the sweep
// accepts) and the test classes' methods.
TEST(ScriptApiDeathTest, BadArgumentsNeverCrash) {
  CapturedReports reports;
  ScopedScriptState state;
  RegisterTestApi(state.state());
  ExpectBadArgumentsAreHandled();
}

}  // namespace
}  // namespace brio::testing
