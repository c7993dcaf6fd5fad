// The process entries' handling of the command line: the version box for every "version"
// argument, and what the headless driver prints when a run cannot start.
#include "app/main_entry.h"

#include <gtest/gtest.h>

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

TEST_F(HeadlessEntryTest, AFatalErrorBeforeAnyFrameIsPrinted) {
  EXPECT_EXIT(RunHeadless(HeadlessOptions{}, MakeRecordingBackend), ::testing::ExitedWithCode(3),
              "\\[message box\\] ERROR: ERROR AT brio_main, LINE [0-9]+:\nCan't load config file "
              "\\(config.cfg\\)\\.");
}

}  // namespace
}  // namespace brio
