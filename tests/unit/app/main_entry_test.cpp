// The process entries' handling of the command line: the version box for every "version"
// argument, and what the headless driver prints when a run cannot start.
#include "app/main_entry.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/headless/headless_driver.h"
#include "app/startup_files.h"
#include "platform/test/test_platform.h"
#include "render/backends/recording/recording_backend.h"
#include "scoped_env.h"
#include "test_support.h"

namespace brio {
namespace {

constexpr const char* kVersionText =
    "Brio Engine Version: 3.X\nBuild date: Nov 14 2014\nRevision id: $vcrevision";

TEST(VersionInfo, OneBoxForEveryVersionArgument) {
  TestPlatform platform;
  SetPlatform(&platform);
  EXPECT_FALSE(ShowRequestedVersionInfo(ParseCommandLine({"config=a.cfg"})));
  EXPECT_TRUE(platform.message_boxes().empty());
  EXPECT_TRUE(ShowRequestedVersionInfo(ParseCommandLine({"version", "config=a.cfg", "VERSION"})));
  SetPlatform(nullptr);
  ASSERT_EQ(platform.message_boxes().size(), 2u);
  for (const RecordedMessageBox& box : platform.message_boxes()) {
    EXPECT_EQ(box.title, "Version info");
    EXPECT_EQ(box.text, kVersionText);
  }
}

std::unique_ptr<RenderBackend> MakeRecordingBackend() { return std::make_unique<RecordingBackend>(); }

// A folder without config.cfg: starting would be a fatal error.
class HeadlessEntryTest : public ::testing::Test {
 protected:
  testing::TempDir game;
  testing::ScopedWorkingDirectory cwd{game.path()};
};

TEST_F(HeadlessEntryTest, VersionShowsTheBoxAndDoesNotStart) {
  HeadlessOptions options;
  options.engine_args = {"config=other.cfg", "version"};
  ::testing::internal::CaptureStderr();
  int exit_code = RunHeadless(options, MakeRecordingBackend);
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(printed, std::string("[message box] Version info: ") + kVersionText + "\n");
}

// Before the configuration is read there is no log, so a configuration that does not parse must
// still say where it went wrong.
TEST_F(HeadlessEntryTest, AConfigurationThatDoesNotParseIsPrintedWithFileAndLine) {
  game.WriteFile("config.cfg", "width = 800\nx = { a = 1 ]\n");
  EXPECT_EXIT(RunHeadless(HeadlessOptions{}, MakeRecordingBackend), ::testing::ExitedWithCode(3),
              "ERROR AT bstore, LINE [0-9]+:\nError parsing <config.cfg>, line 2: expected '}', got ']'");
}

TEST_F(HeadlessEntryTest, AFatalErrorBeforeAnyFrameIsPrinted) {
  EXPECT_EXIT(RunHeadless(HeadlessOptions{}, MakeRecordingBackend), ::testing::ExitedWithCode(3),
              "\\[message box\\] ERROR: ERROR AT brio_main, LINE [0-9]+:\nCan't load config file "
              "\\(config.cfg\\)\\.");
}

// Runs brio-headless in `directory` through the shell line `prefix`, its output into `output`;
// the shell's exit status (128 + the signal for a process a signal ended).
int RunHeadlessProcess(const std::string& directory, const std::string& prefix, const std::string& output) {
  std::string command =
      "cd '" + directory + "' && " + prefix + " '" BRIO_HEADLESS "' --frames=2 >'" + output + "' 2>&1";
  int status = std::system(("sh -c \"" + command + "\"").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A save past the file-size limit (prlimit --fsize), in a process of its own: the limit's signal
// would end the process there and then, without a word, with the temporary file left behind.
TEST(FileSizeLimit, ASaveOverTheLimitFailsAsOnAFullDiskAndKeepsTheOldSave) {
  testing::TempDir game, user;
  game.WriteFile("config.cfg", "create_log = true\nwritable_directory = \"saves\"\nproduct_name = \"fsize " +
                                   std::to_string(getpid()) + "\"\n");
  game.WriteFile("data/init.lua", "function boot() file_save('slot.dat', string.rep('n', 1000000)) end\n");
  user.WriteFile("saves/slot.dat", "the old save");
  std::string output = game / "output.txt";
  int exit_code =
      RunHeadlessProcess(game.path(), "XDG_DATA_HOME='" + user.path() + "' prlimit --fsize=65536 --", output);
  EXPECT_EQ(exit_code, 3) << testing::ReadFile(output);
  EXPECT_NE(testing::ReadFile(user / "saves/log.txt")
                .find("Storage:File: Saving " + user.path() +
                      "/saves/slot.dat.saving - 65536 bytes written, "
                      "expected 1000000"),
            std::string::npos)
      << testing::ReadFile(user / "saves/log.txt");
  EXPECT_EQ(testing::ReadFile(user / "saves/slot.dat"), "the old save");
  EXPECT_FALSE(std::filesystem::exists(user / "saves/slot.dat.saving"));
}

}  // namespace
}  // namespace brio
