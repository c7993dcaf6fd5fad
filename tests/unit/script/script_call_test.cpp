// CallScript's reports and tracebacks, and running script files and command strings.
#include "script/script_call.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/report.h"
#include "script/script_state.h"
#include "test_classes.h"

namespace brio::testing {
namespace {

// Base for the tests of CallScript, adding a shorthand for calling a global that takes no
// arguments and returns nothing.
class CallScriptTest : public ScriptTest {
 protected:
  // Pushes the global function `name` and calls it with CallScript.
  int Call(const char* name, const char* origin, const char* source) {
    // A missing global would be pushed as nil, and the call would then fail inside CallScript. The
    // fixed 77 is the source line, which comes back in reports as "<src:77>".
    lua_getglobal(L(), name);
    return CallScript(0, 0, origin, source, 77);
  }
};

TEST_F(CallScriptTest, ReportsTheErrorWithItsTraceback) {
  RunLua("function fails()\n  error('boom')\nend");
  int top = lua_gettop(L());
  // 2 is Lua's status for a runtime error, the same number that the report shows in brackets.
  EXPECT_EQ(Call("fails", "Origin", "src\\here"), 2);
  // After a failure the function, the error value and the traceback handler must all be gone, or
  // repeated failures would fill the Lua stack.
  EXPECT_EQ(lua_gettop(L()), top);
  EXPECT_TRUE(reports.Contains("WARNING AT lua_base LINE "));
  EXPECT_TRUE(
      reports.Contains("LUA ERROR [2 - Runtime error],  [C source]: Origin <src\\here:77>\n"
                       "[string \"test\"]:2: boom\nstack traceback:\n"))
      << reports.Log();
  EXPECT_TRUE(reports.Contains("[string \"test\"]:2: in function")) << reports.Log();
  ASSERT_EQ(reports.boxes.size(), 1u);
}

TEST_F(CallScriptTest, ShowsMissingNamesAsQuestionMarks) {
  struct Case {
    const char* origin;
    const char* source;
    const char* expected;
  };
  // With both names null the report shrinks to the status alone and uses a different layout, "[2]
  // = Runtime error". With one name given, the long form is kept and "?" stands in for the other.
  const Case cases[] = {
      {nullptr, nullptr, "LUA ERROR [2] = Runtime error\n"},
      {"Origin", nullptr, "LUA ERROR [2 - Runtime error],  [C source]: Origin <?:77>\n"},
      {nullptr, "src", "LUA ERROR [2 - Runtime error],  [C source]: ? <src:77>\n"},
  };
  RunLua("function fails() error('boom') end");
  for (const Case& c : cases) {
    // Without clearing, a line left by the previous case could satisfy this one's expectation.
    reports.lines.clear();
    Call("fails", c.origin, c.source);
    EXPECT_TRUE(reports.Contains(c.expected)) << reports.Log();
  }
}

TEST_F(CallScriptTest, NamesErrorValuesThatAreNotText) {
  struct Case {
    const char* code;
    const char* expected;
  };
  // Numbers convert to text in Lua, so 42 is shown as "42". A table and nil have no text and get
  // the substitute message.
  const Case cases[] = {
      {"function fails() error({}) end", "\n(error with no message)\n"},
      {"function fails() error(42, 0) end", "\n42\n"},
      {"function fails() error(nil) end", "\n(error with no message)\n"},
  };
  for (const Case& c : cases) {
    reports.lines.clear();
    RunLua(c.code);
    Call("fails", "Origin", "src");
    EXPECT_TRUE(reports.Contains(c.expected)) << c.code << "\n" << reports.Log();
  }
}

TEST_F(CallScriptTest, KeepsResultsAndRemovesTheHandler) {
  RunLua("function pair(a) return a, a * 2 end");
  int top = lua_gettop(L());
  // The function goes first and its argument above it, the order Lua calls require.
  lua_getglobal(L(), "pair");
  lua_pushnumber(L(), 4);
  EXPECT_EQ(CallScript(1, 2, "Origin", "src", 1), 0);
  // The function and its argument are replaced by the two results, so the stack is exactly two
  // higher. A handler left behind would make it three. This is an ASSERT because the reads below
  // depend on the layout.
  ASSERT_EQ(lua_gettop(L()), top + 2);
  EXPECT_EQ(lua_tonumber(L(), -2), 4);
  EXPECT_EQ(lua_tonumber(L(), -1), 8);
  EXPECT_TRUE(reports.lines.empty());
}

// The same fixture with the flags set to (true, false), under which a failing call throws instead
// of opening a report box. The base constructors run first, so these flags are the ones in force
// when a test body starts.
class ReleaseCallScriptTest : public CallScriptTest {
 protected:
  ReleaseCallScriptTest() { SetReportFlags(true, false); }
};

TEST_F(ReleaseCallScriptTest, FailureIsFatalOutsideDeveloperMode) {
  RunLua("function fails() error('boom') end");
  int top = lua_gettop(L());
  EXPECT_THROW(Call("fails", "Origin", "src"), ErrorException);
  // The stack has to be restored before the exception leaves CallScript, because nothing after the
  // throw could do it.
  EXPECT_EQ(lua_gettop(L()), top);
  EXPECT_TRUE(reports.Contains("ERROR AT lua_base, LINE ")) << reports.Log();
  EXPECT_TRUE(reports.Contains("LUA ERROR [2 - Runtime error],  [C source]: Origin <src:77>"));
  EXPECT_TRUE(reports.boxes.empty());
}

// Under the same flags that make a failing CallScript throw, an error raised by a script file
// gives a warning and a false result.
TEST_F(ReleaseCallScriptTest, FailingFilesOnlyWarn) {
  files.WriteFile("fails.lua", "error('late')");
  EXPECT_FALSE(RunScriptFile("fails.lua"));
  EXPECT_TRUE(reports.Contains("WARNING AT lua_base LINE ")) << reports.Log();
}

TEST_F(CallScriptTest, RunsScriptFiles) {
  // The three returned values are there to be dropped: the stack check below fails if any of them
  // stays.
  files.WriteFile("scripts/main.lua", "ran = 'yes'\nreturn 1, 2, 3");
  int top = lua_gettop(L());
  EXPECT_TRUE(RunScriptFile("scripts/main.lua"));
  EXPECT_EQ(lua_gettop(L()), top);
  EXPECT_EQ(EvalLua("ran"), "yes");
  EXPECT_TRUE(reports.lines.empty());
}

TEST_F(CallScriptTest, RunsPrecompiledScriptFiles) {
  // string.dump turns a function into a binary chunk, giving bytecode of whichever runtime the
  // test is linked with, so it can be loaded on both.
  ASSERT_EQ(luaL_dostring(L(), "return string.dump(function() dumped = 7 end)"), 0);
  size_t size = 0;
  const char* bytes = lua_tolstring(L(), -1, &size);
  // Bytecode may contain zero bytes, so the copy is made with an explicit size. It must be made
  // before the pop, since Lua owns the bytes and may free them once the string leaves the stack.
  files.WriteFile("compiled.luac", std::string(bytes, size));
  lua_pop(L(), 1);
  EXPECT_TRUE(RunScriptFile("compiled.luac"));
  EXPECT_EQ(EvalLua("dumped"), "7");
}

// A script compiled by Lua 5.1's own luac: the PUC-Rio runtime runs it; LuaJIT, whose bytecode
// differs, refuses it with a message naming the cause and the two ways out.
TEST_F(CallScriptTest, LuacChunksRunOnPucRioAndAreRefusedWithTheWayOutOnLuaJit) {
  files.WriteFile("source.lua", "from_luac = 'ran'");
  // Needs a luac5.1 program on the path; the single quotes keep directories with spaces in one
  // argument.
  std::string command = "luac5.1 -o '" + (files / "compiled.luac") + "' '" + (files / "source.lua") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
#ifdef LUA_JITLIBNAME
  // LUA_JITLIBNAME comes from LuaJIT's own headers, so this branch is compiled when the tests are
  // built against LuaJIT. The global staying nil shows that no part of the chunk ran.
  EXPECT_FALSE(RunScriptFile("compiled.luac"));
  EXPECT_EQ(EvalLua("from_luac"), "nil");
  EXPECT_TRUE(reports.Contains(
      "LUA ERROR [3 - Syntax error during pre-compilation] during loading file: \"compiled.luac\"\n"
      "compiled.luac was compiled by Lua 5.1's luac, whose bytecode the LuaJIT runtime of this build "
      "cannot load: ship the script's source instead, or build the engine with the PUC-Rio Lua 5.1 runtime "
      "(cmake -DBRIO_LUA=puc)"))
      << reports.Log();
#else
  EXPECT_TRUE(RunScriptFile("compiled.luac")) << reports.Log();
  EXPECT_EQ(EvalLua("from_luac"), "ran");
#endif
}

TEST_F(CallScriptTest, ReportsFileFailuresWithStatusAndName) {
  struct Case {
    const char* content;
    const char* expected;
  };
  const Case cases[] = {
      {"x = = 1",
       "LUA ERROR [3 - Syntax error during pre-compilation] during loading file: "
       "\"bad.lua\"\n[string \"bad.lua\"]:1:"},
      {"\n\nerror('late')",
       "LUA ERROR [2 - Runtime error] during loading file: \"bad.lua\"\n"
       "[string \"bad.lua\"]:3: late\nstack traceback:"},
  };
  for (const Case& c : cases) {
    reports.lines.clear();
    files.WriteFile("bad.lua", c.content);
    // Taken anew in every round, so a leak is pinned to the case that caused it.
    int top = lua_gettop(L());
    EXPECT_FALSE(RunScriptFile("bad.lua"));
    EXPECT_EQ(lua_gettop(L()), top);
    EXPECT_TRUE(reports.Contains(c.expected)) << reports.Log();
  }
}

TEST_F(CallScriptTest, MissingScriptFileIsFatal) {
  // Unlike a script that fails to compile or run, an absent file throws even with the fixture's
  // default flags.
  EXPECT_THROW(RunScriptFile("absent.lua"), ErrorException);
  EXPECT_TRUE(reports.Contains("Storage: LoadFile - file not found: absent.lua"));
}

TEST_F(CallScriptTest, RunsCommandStrings) {
  RunScriptString("answer = 6 * 7");
  EXPECT_EQ(EvalLua("answer"), "42");
  EXPECT_TRUE(reports.lines.empty());
}

TEST_F(CallScriptTest, WarnsWithTheFailingCommandText) {
  // One command that does not compile and one that fails while running; both must end in the same
  // report quoting the command.
  for (const char* command : {"x = ", "error('no')"}) {
    reports.lines.clear();
    int top = lua_gettop(L());
    RunScriptString(command);
    EXPECT_EQ(lua_gettop(L()), top);
    EXPECT_TRUE(reports.Contains(std::string("LUA ERROR in dostring: \"") + command + "\"\n"))
        << reports.Log();
  }
}

}  // namespace
}  // namespace brio::testing
