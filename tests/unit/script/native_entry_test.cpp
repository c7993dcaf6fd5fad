// The border between scripts and engine: a fatal error inside a native function ends the process
// through the crash guard's handler, past any pcall; script errors stay catchable.
#include "script/native_entry.h"

#include <gtest/gtest.h>

#include "base/fatal.h"
#include "base/report.h"
#include "script/script_callbacks.h"
#include "test_classes.h"

namespace brio::testing {
namespace {

using NativeEntryDeathTest = ScriptTest;

// Prints a marker and returns. Exit code 3, which the tests expect, therefore has to come from the
// fatal path that runs the handler.
void FatalHandlerForTest() {
  std::fputs("crash guard handler reached\n", stderr);
  std::fflush(stderr);
}

TEST_F(NativeEntryDeathTest, FatalErrorEndsTheProcessThroughTheCrashGuard) {
  // Five ways a script might try to contain the error: not at all, one pcall, nested pcalls, an
  // xpcall handler, and a coroutine whose resume would normally return false.
  const char* scripts[] = {
      "fatal_error()",
      "pcall(fatal_error)",
      "pcall(function() pcall(fatal_error) end)",
      "xpcall(fatal_error, function() return 'caught' end)",
      "local co = coroutine.create(function() fatal_error() end)\ncoroutine.resume(co)",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    // The block runs in a child process, so the handler it installs never reaches the other tests.
    // A script that survives ends with code 0 instead of 3, which fails the expectation.
    EXPECT_EXIT(
        {
          SetFatalErrorHandler(&FatalHandlerForTest);
          RunLua(std::string(script));
          std::fputs("the script went on\n", stderr);
          std::exit(0);
        },
        ::testing::ExitedWithCode(3),
        "ERROR AT test, LINE [0-9]+:\nfatal from a native function\ncrash guard handler reached\n");
  }
}

TEST_F(NativeEntryDeathTest, FatalErrorOfAnEngineCallbackIsNotCaughtByTheScript) {
  // Loading only defines update; the fatal call happens once the engine invokes the callback
  // below.
  RunLua("function update() pcall(fatal_error) end");
  EXPECT_EXIT((CallScriptUpdate(0.1f), std::exit(0)), ::testing::ExitedWithCode(3),
              "fatal from a native function");
}

TEST_F(NativeEntryDeathTest, ScriptErrorsOfNativeFunctionsAreCatchable) {
  RunLua("ok, message = pcall(set_x, 'abc')\nvalue = set_x('2.5')");
  EXPECT_EQ(EvalLua("ok"), "false");
  EXPECT_EQ(EvalLua("message"),
            "Wrong argument for function\nargument 1 of set_x: a number expected, got the string \"abc\"");
  EXPECT_EQ(EvalLua("value"), "2.5");
}

#ifndef NDEBUG
TEST_F(NativeEntryDeathTest, UnbalancedBindingIsFatalInDebugBuilds) {
  // The message gives both counts: 2 values pushed against 1 returned.
  EXPECT_EXIT((RunLua("unbalanced()"), std::exit(0)), ::testing::ExitedWithCode(3),
              "Script function 'unbalanced' pushed 2 values on the stack but returned 1");
}
#endif

}  // namespace
}  // namespace brio::testing
