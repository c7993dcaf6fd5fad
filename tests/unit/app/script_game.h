// ScriptGameTest: a real game folder run by the engine on the test platform, for the tests of
// the script functions: the script's init() does the work, the test reads back what it saw.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/engine.h"
#include "platform/test/test_platform.h"
#include "scoped_env.h"
#include "test_support.h"

namespace brio::testing {

class ScriptGameTest : public ::testing::Test {
 protected:
  ScriptGameTest();
  ~ScriptGameTest() override;
  void TearDown() override { engine.ShutdownEngine(); }

  // Writes data/init.lua with `init_body` as the body of init() and starts the engine; the
  // configuration names the writable directory "saves" (under `user`) and adds `extra_config`.
  bool Start(const std::string& init_body, const std::string& extra_config = "");
  // Where the writable container keeps `relative`.
  std::string Saved(const std::string& relative) const { return user / ("saves/" + relative); }

  TempDir game, user;
  TestPlatform platform;
  CapturedReports reports;
  Engine engine;

 private:
  ScopedEnv xdg_;
  ScopedWorkingDirectory cwd_;
};

// `expression` evaluated in the engine's script state, as text ("nil", "true", numbers as Lua
// prints them).
std::string Eval(const std::string& expression);

// The Lua literal of any bytes: a quoted string with every byte escaped.
std::string LuaLiteral(const std::string& bytes);

}  // namespace brio::testing
