// Every global function the engine registers, called with bad argument lists: each answers with
// its neutral value or a script error, never a crash.
#include <gtest/gtest.h>

#include "app/engine.h"
#include "app/script_registration.h"
#include "input/input.h"
#include "platform/test/test_platform.h"
#include "script/script_api.h"
#include "script_test_support.h"
#include "storage/storage.h"
#include "test_support.h"

namespace brio::testing {
namespace {

TEST(EngineScriptApiDeathTest, BadArgumentsNeverCrash) {
  TestPlatform platform;
  SetPlatform(&platform);
  ASSERT_TRUE(platform.CreateMainWindow({}));
  CapturedReports reports;
  InitStorage();
  InitInput();
  GetEngine() = Engine{};
  {
    ScopedScriptState state;
    RegisterScriptApi(state.state(), GetEngineScriptApi());
    ExpectBadArgumentsAreHandled();
  }
  ShutdownStorage();
  SetPlatform(nullptr);
}

}  // namespace
}  // namespace brio::testing
