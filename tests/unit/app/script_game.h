// ScriptGameTest: a tiny game run by the real engine on the test platform, for tests of the
// script functions: the game's update notes what the script observes, frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/test/test_platform.h"
#include "scoped_env.h"
#include "test_support.h"

namespace brio::testing {

class ScriptGameTest : public ::testing::Test {
 protected:
  ScriptGameTest();
  ~ScriptGameTest() override;

  // Writes data/init.lua (the script text plus callbacks that do nothing unless the text defines
  // them) and config.cfg, starts the engine and runs the first pass, which only regains focus.
  // Audio is disabled unless `config` sets disable_audio itself.
  // In the script, note(value) appends tostring(value) to what TakeNotes returns.
  void Start(const std::string& script, const std::string& config = "");
  // The same with data/init.lua exactly as given, without the callbacks that do nothing.
  void StartWithInitScript(const std::string& init_lua, const std::string& config = "");
  // One loop pass, 16 virtual milliseconds after the last: waiting events, then the frame.
  // False once the loop has ended (the frame is not run then).
  bool Frame(uint32_t step_ms = 16);
  // Shuts the engine down before the test ends (the destructor does it otherwise).
  void Shutdown();
  // What the script noted since the last call, separated by spaces.
  std::string TakeNotes();
  // The game's log.txt as it is on disk now (written also by a death test's child process).
  std::string LogFileText() const;
  // The working directory's root as the engine sees it, with its final '/'.
  std::string WorkingRoot() const;

  TempDir game, user;
  TestPlatform platform;
  CapturedReports reports;

 private:
  ScopedEnv xdg_;
  ScopedWorkingDirectory cwd_;
  bool started_ = false;
};

}  // namespace brio::testing
