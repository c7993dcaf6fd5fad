// The class binding: object tables, ownership by the collector or the engine, the dispatcher's
// deleted-object error, adoption and engine-to-script calls.
#include "script/lua_class.h"

#include <gtest/gtest.h>

#include "base/report.h"
#include "script/script_state.h"
#include "test_classes.h"

namespace brio::testing {
namespace {

using LuaClassTest = ScriptTest;

// A script object is a plain table with the C++ object as userdata in slot 0. The metatable of
// that userdata is kept in the registry under the class name and carries the finaliser.
TEST_F(LuaClassTest, NewObjectTableHoldsTheObjectAndItsMethods) {
  RunLua("s = NewCppTestSprite()\ns:SetX(3)");
  EXPECT_EQ(EvalLua("s:GetX()"), "3");
  EXPECT_EQ(EvalLua("type(s[0])"), "userdata");
  EXPECT_EQ(EvalLua("getmetatable(s[0]) == debug.getregistry().TestSprite"), "true");
  EXPECT_EQ(EvalLua("type(debug.getregistry().TestSprite.__gc)"), "function");
  EXPECT_EQ(EvalLua("type(s.Adopt)"), "function");
  ASSERT_NE(SpriteOf("s"), nullptr);
  EXPECT_EQ(SpriteOf("s")->x, 3);
  // A new object has no bound state: until the engine adopts it, the collector owns it.
  EXPECT_EQ(SpriteOf("s")->bound_state(), nullptr);
}

TEST_F(LuaClassTest, LaterLevelsReplaceMethodsOfTheSameName) {
  // The derived GetX replaces the base one, so 2 reads back as 20, while SetX still comes from the
  // base level. A plain sprite has no SetScale, which shows that derived methods do not leak into
  // the base class.
  RunLua("b = NewCppTestBigSprite()\nb:SetX(2)\nb:SetScale(4)");
  EXPECT_EQ(EvalLua("b:GetX()"), "20");
  EXPECT_EQ(EvalLua("type(NewCppTestSprite().SetScale)"), "nil");
}

TEST_F(LuaClassTest, CollectorDeletesUnreachableScriptObjects) {
  // The big sprite is kept in no variable, so the collection deletes it at once, while s survives
  // until it is set to nil.
  RunLua("s = NewCppTestSprite()\nNewCppTestBigSprite()\ncollectgarbage()");
  EXPECT_EQ(TestSprite::destroyed, 1);
  RunLua("s = nil\ncollectgarbage()");
  EXPECT_EQ(TestSprite::destroyed, 2);
}

TEST_F(LuaClassTest, AdoptedObjectsBelongToTheEngine) {
  RunLua("parent = NewCppTestSprite()\nchild = NewCppTestSprite()\nparent:Adopt(child)");
  TestSprite* child = SpriteOf("child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->bound_state(), L());
  // Adoption takes the metatable off the userdata, and the finaliser with it, so collecting the
  // table no longer deletes the object.
  EXPECT_EQ(EvalLua("getmetatable(child[0])"), "nil");
  RunLua("child = nil\ncollectgarbage()");
  EXPECT_EQ(TestSprite::destroyed, 0);
  SpriteOf("parent")->DeleteChildren();
  EXPECT_EQ(TestSprite::destroyed, 1);
  // The userdata may be collected only now, after its object has gone; this must not delete the
  // object a second time.
  RunLua("collectgarbage()");
}

TEST_F(LuaClassTest, DeletingAnAdoptedObjectUnbindsItsTable) {
  // copy shares child's userdata but is a table the engine never saw, so the deletion has to reach
  // the userdata as well as the adopted table.
  RunLua(
      "parent = NewCppTestSprite()\nchild = NewCppTestSprite()\nparent:Adopt(child)\n"
      "copy = {[0] = child[0]}\nparent:DeleteChildren()");
  // The number 0 in slot 0 is the mark of a deleted object, and the argument checks report it
  // under that name.
  EXPECT_EQ(EvalLua("child[0]"), "0");
  EXPECT_EQ(SpriteOf("child"), nullptr);
  EXPECT_EQ(SpriteOf("copy"), nullptr);  // a shared userdata no longer leads to the object
}

TEST_F(LuaClassTest, AdoptingTwiceKeepsTheTableUsable) {
  RunLua(
      "parent = NewCppTestSprite()\nchild = NewCppTestSprite()\n"
      "parent:Adopt(child)\nparent:Adopt(child)\nchild:SetX(5)");
  EXPECT_EQ(EvalLua("child:GetX()"), "5");
  // The second adoption adds no second entry; a duplicate would make DeleteChildren delete the
  // same object twice.
  EXPECT_EQ(SpriteOf("parent")->children().size(), 1u);
  SpriteOf("parent")->DeleteChildren();
  EXPECT_EQ(EvalLua("child[0]"), "0");
}

TEST_F(LuaClassTest, ObjectArgumentsMustBeLiveEngineTablesOfTheRightClass) {
  // The list starts with nil and is walked by a fixed count of 10, because ipairs would stop at
  // once. newproxy makes a bare userdata where the Lua version has it, and an empty table stands
  // in otherwise. The dead sprite and the table with 0 in its slot are both expected to read as
  // deleted.
  RunLua(R"lua(
    parent = NewCppTestSprite()
    dead = NewCppTestSprite()
    parent:Adopt(dead)
    parent:DeleteChildren()
    results = {}
    local bad = {nil, 1, 'text', {}, {[0] = 0}, {[0] = 'x'}, {[0] = newproxy and newproxy() or {}},
                 {[0] = coroutine.create(function() end)}, dead, print}
    for i = 1, 10 do
      local ok, message = pcall(parent.Adopt, parent, bad[i])
      results[#results + 1] = tostring(ok) .. ':' .. tostring(message)
    end
    results = table.concat(results, ',')
  )lua");
  // What each was, as the error's second line says it.
  const char* given[] = {
      "nil",     "the number 1", "the string \"text\"", "a table",   "a deleted object", "a table",
      "a table", "a table",      "a deleted object",    "a function"};
  // The messages are joined with commas in the order of the Lua list, so given has to stay in step
  // with bad. Argument 1 is the one after the object itself.
  std::string expected;
  for (int i = 0; i < 10; ++i) {
    expected +=
        std::string(i ? "," : "") +
        "false:Wrong argument for function\nargument 1 of TestSprite:Adopt: a TestSprite expected, got " +
        given[i];
  }
  EXPECT_EQ(EvalLua("results"), expected);
}

TEST_F(LuaClassTest, DerivedObjectsAreAcceptedWhereTheBaseIsExpected) {
  // A TestBigSprite is also a TestSprite, so the check has to accept derived classes and not just
  // an exact match.
  RunLua("parent = NewCppTestSprite()\nbig = NewCppTestBigSprite()\nparent:Adopt(big)");
  EXPECT_EQ(SpriteOf("parent")->children().size(), 1u);
}

TEST_F(LuaClassTest, LightUserdataInPlaceOfTheObjectIsRejected) {
  // Plain Lua cannot create light userdata, so the table is built through the C API. It points at
  // the state and not at a sprite, so the binding has to refuse it before using the pointer.
  // lua_rawseti and lua_setglobal pop what was pushed, which leaves the stack as it was.
  lua_newtable(L());
  lua_pushlightuserdata(L(), L());
  lua_rawseti(L(), -2, 0);
  lua_setglobal(L(), "fake");
  RunLua("parent = NewCppTestSprite()\nok, message = pcall(parent.Adopt, parent, fake)");
  EXPECT_EQ(
      EvalLua("message"),
      "Wrong argument for function\nargument 1 of TestSprite:Adopt: a TestSprite expected, got a table");
}

TEST_F(LuaClassTest, FinaliserLeavesEngineOwnedObjectsAlone) {
  // The finaliser is called by hand, taken from the parent because the adopted child no longer has
  // a metatable. It has to ignore both an object the engine owns and a value that is no object.
  RunLua(
      "parent = NewCppTestSprite()\nchild = NewCppTestSprite()\nparent:Adopt(child)\n"
      "getmetatable(parent[0]).__gc(child[0])\ngetmetatable(parent[0]).__gc(42)");
  EXPECT_EQ(TestSprite::destroyed, 0);
  EXPECT_EQ(EvalLua("child:GetX()"), "0");
}

TEST_F(LuaClassTest, ClosingTheStateDeletesScriptOwnedObjects) {
  // Both objects are still reachable as globals, so only closing the state can delete them.
  RunLua("a = NewCppTestSprite()\nb = NewCppTestBigSprite()");
  CloseScriptState();
  EXPECT_EQ(TestSprite::destroyed, 2);
  CreateScriptState();  // for the fixture to close
}

class EngineCallsTest : public ScriptTest {
 protected:
  EngineCallsTest() {
    // The child is adopted because engine calls reach bound tables only. The handlers append to
    // log, which therefore shows their order, their arguments and whether self is the same table.
    // OnInherited sits in the metatable of the child's table, not of its userdata.
    RunLua(
        "parent = NewCppTestSprite()\nchild = NewCppTestSprite()\nparent:Adopt(child)\n"
        "log = ''\n"
        "function child:OnPlain() log = log .. 'plain ' end\n"
        "function child:OnNumber(n) log = log .. 'number ' .. n .. ' ' end\n"
        "function child:OnObject(o) log = log .. 'object ' .. tostring(o == child) ..\n"
        "  ' ' .. tostring(o) .. ' ' end\n"
        "setmetatable(child, {__index = {OnInherited = function(self)\n"
        "  log = log .. 'inherited ' .. tostring(self == child) .. ' ' end}})\n");
    child = SpriteOf("child");
  }
  TestSprite* child = nullptr;
};

TEST_F(EngineCallsTest, FindsFunctionsOfBoundTablesAndTheirMetatables) {
  EXPECT_TRUE(HasLuaFunction(child, "OnPlain"));
  EXPECT_TRUE(HasLuaFunction(child, "OnInherited"));
  EXPECT_FALSE(HasLuaFunction(child, "OnMissing"));
  EXPECT_FALSE(HasLuaFunction(SpriteOf("parent"), "Adopt"));  // not bound
  // Asking for a function that is absent is an ordinary question and reports nothing, unlike
  // calling one.
  EXPECT_TRUE(reports.lines.empty());
}

TEST_F(EngineCallsTest, CallsWithTheTableAndOneArgument) {
  // The stack height is compared after the calls, because one value left behind by each call would
  // add up over many frames.
  int top = lua_gettop(L());
  TestSprite unbound;
  CallLuaFunction(child, "OnPlain");
  CallLuaFunction(child, "OnNumber", 0.5);
  CallLuaFunction(child, "OnObject", child);
  // An object without a bound table has nothing to hand to the script, so the handler receives
  // nil.
  CallLuaFunction(child, "OnObject", &unbound);
  CallLuaFunction(child, "OnInherited");
  CallLuaFunction(SpriteOf("parent"), "SetX");  // unbound: nothing happens
  EXPECT_EQ(lua_gettop(L()), top);
  // The table's printed address is part of the expected text, which proves that the handler got
  // the very same table and not a new one for the same object.
  EXPECT_EQ(EvalLua("log"),
            "plain number 0.5 object true " + EvalLua("child") + " object false nil inherited true ");
  EXPECT_TRUE(reports.lines.empty()) << reports.Log();
}

TEST_F(EngineCallsTest, MissingFunctionIsReportedAsACallError) {
  CallLuaFunction(child, "OnMissing");
  // The pattern stops before the line number, so edits to the binding's source do not break it.
  EXPECT_TRUE(
      reports.Contains("LUA ERROR [2 - Runtime error],  [C source]: "
                       "LuaClass::CallLuaFunction <src\\lua_bound:"))
      << reports.Log();
}

TEST_F(EngineCallsTest, FailingMetamethodLookupIsReportedNotRaised) {
  // This __index function raises an error, so merely looking the handler up can fail. The lookup
  // has to run protected: an error outside a protected call would end the program.
  RunLua("setmetatable(child, {__index = function() error('no such handler') end})");
  int top = lua_gettop(L());
  EXPECT_FALSE(HasLuaFunction(child, "OnAnything"));
  CallLuaFunction(child, "OnAnything");
  EXPECT_EQ(lua_gettop(L()), top);
  EXPECT_TRUE(reports.Contains("no such handler")) << reports.Log();
}

// The dispatcher's fatal error names the method and the class level that defines it.
class DeletedObjectDeathTest : public ScriptTest {};

TEST_F(DeletedObjectDeathTest, MethodOfADeletedObjectIsFatal) {
  SetReportFlags(true, true);
  RunLua(
      "parent = NewCppTestSprite()\nchild = NewCppTestBigSprite()\nparent:Adopt(child)\n"
      "parent:DeleteChildren()");
  // pcall does not catch this error. An empty table, a number and an object of the wrong class are
  // all reported as deleted. The type named is the level that defines the method: SetX comes from
  // TestSprite, whereas GetX and SetScale come from TestBigSprite.
  const char* calls[][2] = {
      {"child:SetX(1)", "'SetX' from a deleted C\\+\\+ object of TestSprite type"},
      {"pcall(child.SetScale, child, 2)", "'SetScale' from a deleted C\\+\\+ object of TestBigSprite type"},
      {"pcall(child.GetX, {})", "'GetX' from a deleted C\\+\\+ object of TestBigSprite type"},
      {"pcall(child.GetX, 5)", "'GetX' from a deleted C\\+\\+ object of TestBigSprite type"},
      {"pcall(NewCppTestBigSprite().SetScale, NewCppTestSprite(), 1)",
       "'SetScale' from a deleted C\\+\\+ object of TestBigSprite type"},
  };
  for (auto& call : calls) {
    SCOPED_TRACE(call[0]);
    EXPECT_EXIT((RunLua(call[0]), std::exit(0)), ::testing::ExitedWithCode(3),
                std::string("ERROR AT Luna, LINE [0-9]+:\nTrying to call method ") + call[1]);
  }
}

// A deleted object stays unreachable however the script reached it: through a table inheriting
// it (__index) or a copy of its slot, whichever of them the engine adopted.
TEST_F(DeletedObjectDeathTest, EveryPathToADeletedObjectIsFatal) {
  SetReportFlags(true, true);
  const char* adopted_through[] = {"child", "proxy", "copy"};
  const char* called_through[] = {"child", "proxy", "copy"};
  // Nine pairs are tried. proxy has no slot 0 of its own and finds the child's through __index,
  // while copy holds the same userdata, so adopting through any of the three concerns one object.
  for (const char* adopted : adopted_through) {
    for (const char* called : called_through) {
      // later is made after the deletion and may land in the memory just freed. A stale pointer
      // could then write 777 into a live object without any sign of trouble, so the fatal error
      // has to come first.
      std::string script = std::string(
                               "parent = NewCppTestBigSprite()\nchild = NewCppTestBigSprite()\n"
                               "proxy = setmetatable({}, {__index = child})\ncopy = {[0] = child[0]}\n"
                               "parent:Adopt(") +
                           adopted + ")\nparent:DeleteChildren()\nlater = NewCppTestBigSprite()\n" +
                           "child.SetX(" + called + ", 777)";
      SCOPED_TRACE(script);
      EXPECT_EXIT((RunLua(script), std::exit(0)), ::testing::ExitedWithCode(3),
                  "Trying to call method 'SetX' from a deleted C\\+\\+ object of TestSprite type");
    }
  }
}

}  // namespace
}  // namespace brio::testing
