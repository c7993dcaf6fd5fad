// The file watcher on a real folder: writes, replacements by rename, creation and removal of a
// watched file are each reported once; other files of the folder are not.
#include "platform/file_watcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace brio {
namespace {

TEST(FileWatcher, ReportsEachChangeOfAWatchedFileOnce) {
  testing::TempDir dir;
  dir.WriteFile("script.lua", "a");
  dir.WriteFile("other.lua", "b");
  FileWatcher watcher;
  std::string watched = watcher.Watch(dir / "./script.lua");
  EXPECT_EQ(watched, dir / "script.lua");
  EXPECT_TRUE(watcher.TakeChangedFiles().empty());

  dir.WriteFile("script.lua", "changed");
  dir.WriteFile("script.lua", "changed again");
  dir.WriteFile("other.lua", "not watched");
  EXPECT_EQ(watcher.TakeChangedFiles(), std::vector<std::string>{watched});
  EXPECT_TRUE(watcher.TakeChangedFiles().empty());

  dir.WriteFile("script.lua.new", "replaced");
  std::filesystem::rename(dir / "script.lua.new", dir / "script.lua");
  EXPECT_EQ(watcher.TakeChangedFiles(), std::vector<std::string>{watched});

  std::filesystem::remove(dir / "script.lua");
  EXPECT_EQ(watcher.TakeChangedFiles(), std::vector<std::string>{watched});
  dir.WriteFile("script.lua", "back");
  EXPECT_EQ(watcher.TakeChangedFiles(), std::vector<std::string>{watched});
}

}  // namespace
}  // namespace brio
