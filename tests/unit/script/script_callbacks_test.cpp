// The engine callbacks: required ones report their absence, optional ones are skipped, and
// arguments reach the script.
#include "script/script_callbacks.h"

#include <gtest/gtest.h>

#include "base/report.h"
#include "script/script_state.h"
#include "test_classes.h"

namespace brio::testing {
namespace {

using CallbacksTest = ScriptTest;

TEST_F(CallbacksTest, MissingBootReportsTheCallOfNil) {
  // No boot function is defined in the fresh state, so the call reaches nil and ends as a runtime
  // error, status 2.
  CallScriptBoot();
  EXPECT_TRUE(reports.Contains("LUA ERROR [2 - Runtime error],  [C source]: LuaBoot <lua_base:"))
      << reports.Log();
  EXPECT_TRUE(reports.Contains("attempt to call a nil value")) << reports.Log();
  EXPECT_EQ(reports.boxes.size(), 1u);
}

TEST_F(CallbacksTest, MissingRequiredCallbacksAreFatalOutsideDeveloperMode) {
  // With these flags the report that otherwise opens a box becomes an exception.
  SetReportFlags(true, false);
  EXPECT_THROW(CallScriptInit(), ErrorException);
  EXPECT_TRUE(reports.Contains("[C source]: LuaInit <lua_base:")) << reports.Log();
}

TEST_F(CallbacksTest, EachCallbackCallsItsGlobalWithItsArguments) {
  // Each function appends its name, and its argument if it has one, to one string. The final
  // comparison thus checks the calls, their arguments and their order together. The names are
  // fixed by the engine: renaming one here would leave a required callback undefined or an
  // optional one skipped.
  RunLua(R"lua(
    calls = ''
    function boot() calls = calls .. 'boot ' end
    function init() calls = calls .. 'init ' end
    function update(dt) calls = calls .. 'update(' .. dt .. ') ' end
    function music_stopped(name) calls = calls .. 'music_stopped(' .. name .. ') ' end
    function render() calls = calls .. 'render ' end
    function recreate() calls = calls .. 'recreate ' end
    function on_lost_focus() calls = calls .. 'on_lost_focus ' end
    function on_regained_focus() calls = calls .. 'on_regained_focus ' end
    function exit() calls = calls .. 'exit ' end
    function destroy() calls = calls .. 'destroy' end
  )lua");
  CallScriptBoot();
  CallScriptInit();
  // 0.25 is exact in binary, so it survives the step from float to Lua number and prints as
  // "0.25". A value such as 0.1 would show rounding digits.
  CallScriptUpdate(0.25f);
  CallScriptMusicStopped("theme");
  CallScriptRender();
  CallScriptRecreate();
  CallScriptOnLostFocus();
  CallScriptOnRegainedFocus();
  // True tells the caller that the script defines exit; the test below gets false when it does
  // not.
  EXPECT_TRUE(CallScriptExit());
  CallScriptDestroy();
  EXPECT_EQ(EvalLua("calls"),
            "boot init update(0.25) music_stopped(theme) render recreate on_lost_focus "
            "on_regained_focus exit destroy");
  EXPECT_TRUE(reports.lines.empty()) << reports.Log();
}

TEST_F(CallbacksTest, AbsentOptionalCallbacksAreSkippedWithoutGrowingTheStack) {
  int top = lua_gettop(L());
  // A hundred rounds turn even one value leaked per call into a clear difference in the stack
  // height.
  for (int i = 0; i < 100; ++i) {
    CallScriptMusicStopped("theme");
    CallScriptRecreate();
    CallScriptOnLostFocus();
    CallScriptOnRegainedFocus();
    EXPECT_FALSE(CallScriptExit());
    CallScriptDestroy();
  }
  EXPECT_EQ(lua_gettop(L()), top);
  EXPECT_TRUE(reports.lines.empty()) << reports.Log();
}

TEST_F(CallbacksTest, AnyNonNilOptionalGlobalIsCalled) {
  // The skip depends on the global being nil, not on its type. The number 5 is therefore called
  // and fails like any other bad call.
  RunLua("recreate = 5");
  CallScriptRecreate();
  EXPECT_TRUE(reports.Contains("[C source]: LuaRecreate <lua_base:")) << reports.Log();
  EXPECT_TRUE(reports.Contains("attempt to call a number value")) << reports.Log();
}

TEST_F(CallbacksTest, GlobalLookupHonoursTheGlobalsMetatable) {
  // render exists only through __index, so a raw lookup in the globals table would find nothing
  // and fail. Other names still fall through to nil.
  RunLua(
      "setmetatable(_G, {__index = function(t, k)\n"
      "  if k == 'render' then return function() rendered = true end end\n"
      "end})");
  CallScriptRender();
  EXPECT_EQ(EvalLua("rendered"), "true");
}

// A strict-globals metatable raises on every absent name: the lookup must stay protected.
TEST_F(CallbacksTest, FailingGlobalLookupIsReportedNotAPanic) {
  // Here merely reading on_lost_focus raises, before the engine can tell whether the callback
  // exists. The error must come out as an ordinary report under the callback's name, with the
  // stack as it was.
  RunLua("setmetatable(_G, {__index = function(t, k) error('undeclared ' .. k, 2) end})");
  int top = lua_gettop(L());
  CallScriptOnLostFocus();
  EXPECT_EQ(lua_gettop(L()), top);
  EXPECT_TRUE(reports.Contains("[C source]: LuaOnLostFocus <lua_base:")) << reports.Log();
  EXPECT_TRUE(reports.Contains("undeclared on_lost_focus")) << reports.Log();
}

// A plain TEST without the script fixture, so no state is created. The ASSERT guards that
// precondition: with a state present the call would prove nothing.
TEST(CallbacksWithoutStateTest, DestroyNeedsNoState) {
  ASSERT_FALSE(HasScriptState());
  CallScriptDestroy();
}

}  // namespace
}  // namespace brio::testing
