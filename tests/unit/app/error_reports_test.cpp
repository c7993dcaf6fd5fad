// The reports a new author meets first, through the real engine: each case is a game's init.lua
// and the exact report it ends with (or warns with). Every report keeps the engine's own first
// lines and then names the mistake: the callback init.lua does not define and why, the method
// called with a dot, the function and the position of a wrong argument, the value an animatable
// setter ignores.
#include <gtest/gtest.h>

#include <regex>
#include <span>
#include <string>

#include "app/crash_guard.h"
#include "app/report_sinks.h"
#include "script_game.h"
#include "script_test_support.h"

namespace brio::testing {
namespace {

// The parts of a report that are not the script's: the lines of our own source that raise it
// ("LINE 66", "<lua_base:81>") and the interpreter's traceback, which differs between LuaJIT and
// PUC-Rio Lua.
std::string Normalised(std::string report) {
  report = std::regex_replace(report, std::regex("LINE [0-9]+"), "LINE #");
  report = std::regex_replace(report, std::regex("<lua_base:[0-9]+>"), "<lua_base:#>");
  return std::regex_replace(report, std::regex("stack traceback:\n(\t[^\n]*\n)*"), "<traceback>\n");
}

// The log from the first report (warning or error) to its end.
std::string ReportsOf(const std::string& log) {
  size_t first = std::min(log.find("WARNING AT"), log.find("ERROR AT"));
  return first == std::string::npos ? "" : Normalised(log.substr(first));
}

struct ReportCase {
  const char* mistake;
  std::string init_lua;
  std::string report;
};

class ErrorReportsDeathTest : public ScriptGameTest {
 protected:
  void ExpectFatalReports(std::span<const ReportCase> cases) {
    for (const ReportCase& c : cases) {
      SCOPED_TRACE(c.mistake);
      EXPECT_EQ(FatalReportsOf(c.init_lua), c.report);
    }
  }

  // Runs the game until its fatal error, in a child process as brio runs it (its log in log.txt,
  // the crash guard around it), and returns what the log says from the first report on.
  std::string FatalReportsOf(const std::string& init_lua) {
    EXPECT_EXIT(
        {
          InstallReportSinks();
          RunUnderCrashGuard([&] {
            StartWithInitScript(init_lua);
            for (int frame = 0; frame < 3; ++frame) Frame();
          });
          std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
    return ReportsOf(LogFileText());
  }
};

constexpr const char* kLoopCallbacks = "function update(dt) end\nfunction render() end\n";

TEST_F(ErrorReportsDeathTest, MissingCallbacksNameTheCallbackAndWhyItIsMissing) {
  const ReportCase cases[] = {
      {"no boot", std::string("function init() end\n") + kLoopCallbacks,
       "ERROR AT lua_base, LINE #:\n"
       "LUA ERROR [2 - Runtime error],  [C source]: LuaBoot <lua_base:#>\n"
       "attempt to call a nil value\n<traceback>\n"
       "init.lua does not define the callback boot, which the engine calls once after running init.lua, "
       "before the window opens. Define it, even as an empty function: function boot() end\n"},
      {"no init", std::string("function boot() end\n") + kLoopCallbacks,
       "ERROR AT lua_base, LINE #:\n"
       "LUA ERROR [2 - Runtime error],  [C source]: LuaInit <lua_base:#>\n"
       "attempt to call a nil value\n<traceback>\n"
       "init.lua does not define the callback init, which the engine calls once at the end of start-up. "
       "Define it, even as an empty function: function init() end\n"},
      {"no update", "function boot() end\nfunction init() end\nfunction render() end\n",
       "ERROR AT lua_base, LINE #:\n"
       "LUA ERROR [2 - Runtime error],  [C source]: LuaUpdate <lua_base:#>\n"
       "attempt to call a nil value\n<traceback>\n"
       "init.lua does not define the callback update, which the engine calls every frame with the frame's "
       "time step. Define it, even as an empty function: function update(dt) end\n"},
      {"no render", "function boot() end\nfunction init() end\nfunction update(dt) end\n",
       "ERROR AT lua_base, LINE #:\n"
       "LUA ERROR [2 - Runtime error],  [C source]: LuaRender <lua_base:#>\n"
       "attempt to call a nil value\n<traceback>\n"
       "init.lua does not define the callback render, which the engine calls every frame to draw it. "
       "Define it, even as an empty function: function render() end\n"},
      {"update is a number", "function boot() end\nfunction init() end\nfunction render() end\nupdate = 5\n",
       "ERROR AT lua_base, LINE #:\n"
       "LUA ERROR [2 - Runtime error],  [C source]: LuaUpdate <lua_base:#>\n"
       "attempt to call a number value\n<traceback>\n"
       "init.lua sets update to the number 5: a callback must be a function.\n"},
      // The warning of the failed file comes first, as always; the fatal report repeats its error.
      {"a syntax error", std::string("function boot() end\nx = = 1\n") + kLoopCallbacks,
       "WARNING AT lua_base LINE #:\n"
       "LUA ERROR [3 - Syntax error during pre-compilation] during loading file: \"init.lua\"\n"
       "[string \"init.lua\"]:2: unexpected symbol near '='\n"
       "\n----------\n"
       "ERROR AT lua_base, LINE #:\n"
       "LUA ERROR [2 - Runtime error],  [C source]: LuaBoot <lua_base:#>\n"
       "attempt to call a nil value\n<traceback>\n"
       "The callback boot is not defined: init.lua stopped at an error before its end:\n"
       "[string \"init.lua\"]:2: unexpected symbol near '='\n"},
      {"a run-time error before boot is defined",
       std::string("local settings = nil\nprint(settings.width)\nfunction boot() end\n") + kLoopCallbacks,
       "WARNING AT lua_base LINE #:\n"
       "LUA ERROR [2 - Runtime error] during loading file: \"init.lua\"\n"
       "[string \"init.lua\"]:2: attempt to index local 'settings' (a nil value)\n<traceback>\n"
       "\n----------\n"
       "ERROR AT lua_base, LINE #:\n"
       "LUA ERROR [2 - Runtime error],  [C source]: LuaBoot <lua_base:#>\n"
       "attempt to call a nil value\n<traceback>\n"
       "The callback boot is not defined: init.lua stopped at an error before its end:\n"
       "[string \"init.lua\"]:2: attempt to index local 'settings' (a nil value)\n"},
  };
  ExpectFatalReports(cases);
}

// Each script runs in init(); its error is the fatal report of LuaInit, or the binding's own.
std::string InInit(const std::string& body) {
  return "function boot() end\nfunction init()\n" + body + "\nend\n" + kLoopCallbacks;
}

// The report of a script error raised in init() at line 3 of init.lua.
std::string InitErrorReport(const std::string& message) {
  return "ERROR AT lua_base, LINE #:\n"
         "LUA ERROR [2 - Runtime error],  [C source]: LuaInit <lua_base:#>\n"
         "[string \"init.lua\"]:3: " +
         message + "\n<traceback>\n";
}

TEST_F(ErrorReportsDeathTest, MethodsCalledWithoutTheirObjectSaySoAndDeletedObjectsStaySo) {
  const ReportCase cases[] = {
      {"a dot for a colon", InInit("local e = NewCppEntity()\ne.SetXY(10, 20)"),
       "ERROR AT Luna, LINE #:\n"
       "Trying to call method 'SetXY' from a deleted C++ object of GameClass type\n"
       "SetXY was called at [string \"init.lua\"]:4 without its object, given the number 10 in its place. "
       "Call a method with a colon, object:SetXY(...), not with a dot, object.SetXY(...).\n"},
      {"a dot, no arguments", InInit("local scene = NewCppScene()\nscene.Update()"),
       "ERROR AT Luna, LINE #:\n"
       "Trying to call method 'Update' from a deleted C++ object of Scene type\n"
       "Update was called at [string \"init.lua\"]:4 without its object, given nothing in its place. "
       "Call a method with a colon, object:Update(...), not with a dot, object.Update(...).\n"},
      {"a table that is no object", InInit("local e = NewCppEntity()\ne.SetX({x = 1}, 5)"),
       "ERROR AT Luna, LINE #:\n"
       "Trying to call method 'SetX' from a deleted C++ object of GameClass type\n"
       "SetX was called at [string \"init.lua\"]:4 without its object, given a table in its place. "
       "Call a method with a colon, object:SetX(...), not with a dot, object.SetX(...).\n"},
      {"an object the engine deleted",
       InInit("local scene, layer, e = NewCppScene(), NewCppLayer(), NewCppEntity()\n"
              "scene:AttachLayer(layer) layer:SetRootEntity(NewCppEntity()) layer:AttachEntity(e)\n"
              "e:Kill() scene:Update(0)\ne:SetX(1)"),
       "ERROR AT Luna, LINE #:\n"
       "Trying to call method 'SetX' from a deleted C++ object of GameClass type\n"
       "SetX was called at [string \"init.lua\"]:6 on a deleted object: the engine had deleted it (killed "
       "and pruned, or with its owner).\n"},
      {"a method of another class",
       InInit("local area = NewCppCircleAreaComponent()\n"
              "area.SetRadius(NewCppBitmapComponent(), 5)"),
       "ERROR AT Luna, LINE #:\n"
       "Trying to call method 'SetRadius' from a deleted C++ object of CircleAreaComponent type\n"
       "SetRadius was called at [string \"init.lua\"]:4 on a BitmapComponent, which is no "
       "CircleAreaComponent: the method was taken from another object.\n"},
  };
  ExpectFatalReports(cases);
}

TEST_F(ErrorReportsDeathTest, WrongArgumentsNameTheFunctionAndThePosition) {
  const ReportCase cases[] = {
      {"an object expected", InInit("NewCppEntity():CppSetParent(5)"),
       InitErrorReport("Wrong argument for function\n"
                       "argument 1 of Entity:CppSetParent: an Entity expected, got the number 5")},
      {"a boolean expected", InInit("NewCppBitmapComponent():SetEnabled(1)"),
       InitErrorReport("Wrong argument for function\n"
                       "argument 1 of BitmapComponent:SetEnabled: a boolean expected, got the number 1")},
      {"a number expected", InInit("NewCppEntity():SetXYZ(1, 2, 'front')"),
       InitErrorReport("Wrong argument for function\n"
                       "argument 3 of Entity:SetXYZ: a number expected, got the string \"front\"")},
      {"a missing argument", InInit("NewCppLayer():ScheduleCall('tick')"),
       InitErrorReport("Wrong argument for function\n"
                       "argument 2 of Layer:ScheduleCall: a number expected, got nothing")},
      {"a global function", InInit("gfx_collision_mask_load({})"),
       InitErrorReport("Wrong argument for function\n"
                       "argument 1 of gfx_collision_mask_load: a string expected, got a table")},
  };
  ExpectFatalReports(cases);
}

// An animatable setter ignores what is neither a number nor a string; developer mode says so, once
// for each script line.
constexpr const char* kIgnoredValues = R"lua(
  local e = NewCppEntity()
  e:SetX(7)
  for i = 1, 3 do e:SetX({}) end
  e:SetXY(1, true)
  e:SetAlpha()
  e:SetScale("0=1 1=2")
  ignored_x = e:X()
)lua";

using IgnoredValueWarningTest = ScriptGameTest;

TEST_F(IgnoredValueWarningTest, AnimatableSettersWarnOncePerLineInDeveloperMode) {
  ASSERT_NO_FATAL_FAILURE(Start(kIgnoredValues, "dev_mode = true"));
  EXPECT_EQ(EvalLua("ignored_x"), "1");
  const char* kRule =
      ", so the property keeps its value: an animatable property takes a number, or an interpolation "
      "text such as \"0=0 1=100\", and ignores anything else (warned once for each line, in developer "
      "mode)\n";
  std::string warnings = ReportsOf(reports.Log());
  warnings = warnings.substr(0, warnings.find("CreateMainWindow begin"));
  EXPECT_EQ(warnings, std::string("WARNING AT src\\GameClass LINE #:\n"
                                  "argument 1 of Entity:SetX at [string \"init.lua\"]:11 is a table") +
                          kRule +
                          "WARNING AT src\\GameClass LINE #:\n"
                          "argument 2 of Entity:SetXY at [string \"init.lua\"]:12 is the boolean true" +
                          kRule +
                          "WARNING AT src\\GameClass LINE #:\n"
                          "argument 1 of Entity:SetAlpha at [string \"init.lua\"]:13 is nothing" +
                          kRule);
}

TEST_F(IgnoredValueWarningTest, AnimatableSettersIgnoreValuesSilentlyOutsideDeveloperMode) {
  ASSERT_NO_FATAL_FAILURE(Start(kIgnoredValues));
  EXPECT_EQ(EvalLua("ignored_x"), "1");
  EXPECT_FALSE(reports.Contains("WARNING AT")) << reports.Log();
}

}  // namespace
}  // namespace brio::testing
