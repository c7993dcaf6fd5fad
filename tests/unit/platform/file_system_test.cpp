// The platform file operations under the directory container: facts, scans, directory trees,
// full paths, deletion of read-only files and links, text modes and flushing.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support.h"

namespace brio {
namespace {

using testing::ReadFile;
using testing::TempDir;

// Runs a test body inside a directory and goes back afterwards.
class InDirectory {
 public:
  explicit InDirectory(const std::string& path) {
    char buffer[PATH_MAX];
    saved_ = getcwd(buffer, sizeof buffer) ? buffer : "/";
    EXPECT_EQ(chdir(path.c_str()), 0);
  }
  ~InDirectory() { EXPECT_EQ(chdir(saved_.c_str()), 0); }

 private:
  std::string saved_;
};

TEST(FileSystem, FileInfoOfFilesDirectoriesAndNothing) {
  TempDir dir;
  dir.WriteFile("f.bin", "abc");
  OsFileInfo info;
  ASSERT_TRUE(GetPlatformFileInfo(dir / "f.bin", &info));
  EXPECT_EQ(info.size, 3);
  EXPECT_GT(info.time, 1600000000);
  ASSERT_TRUE(GetPlatformFileInfo(dir.path(), &info));
  EXPECT_EQ(info.size, -1);
  EXPECT_FALSE(GetPlatformFileInfo(dir / "none", &info));
  EXPECT_FALSE(GetPlatformFileInfo("", &info));
}

TEST(FileSystem, CreateDirectoryTreeMakesEachLevelAndAnswersForTheLast) {
  TempDir dir;
  EXPECT_TRUE(CreateDirectoryTree(dir / "a/b\\c"));  // both separators
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
  EXPECT_FALSE(CreateDirectoryTree(dir / "a/b"));  // exists already
  EXPECT_FALSE(CreateDirectoryTree(""));
}

TEST(FileSystem, CreateDirectoryTreeNeverCreatesADrivePrefix) {
  TempDir dir;
  InDirectory inside(dir.path());
  EXPECT_FALSE(CreateDirectoryTree("C:/a/b"));  // "C:" is not made, so nothing below it can be
  EXPECT_FALSE(std::filesystem::exists(dir / "C:"));
  EXPECT_TRUE(CreateDirectoryTree("rel/x"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "rel/x"));
}

TEST(FileSystem, ScanDirectoryMatchesNamesAndMarksLinks) {
  TempDir dir;
  dir.WriteFile("a.lua", "1");
  dir.WriteFile("sub/x", "");
  ASSERT_EQ(symlink((dir / "sub").c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(symlink((dir / "gone").c_str(), (dir / "dangling").c_str()), 0);
  auto files = ScanDirectory(dir / "*", {.dirs = false});
  auto dirs = ScanDirectory(dir / "*", {.files = false});
  ASSERT_EQ(files.size(), 2u);  // a.lua and the dangling link
  ASSERT_EQ(dirs.size(), 2u);   // sub and the link to it
  for (const auto& entry : dirs) EXPECT_EQ(entry.is_link, entry.name == "link") << entry.name;
  EXPECT_EQ(ScanDirectory(dir / "?.lua", {}).size(), 1u);
  EXPECT_TRUE(ScanDirectory(dir / "none/*", {}).empty());
}

TEST(FileSystem, GetFullPathIsLexicalAndNeedNotExist) {
  char buffer[PATH_MAX];
  std::string cwd = getcwd(buffer, sizeof buffer);
  EXPECT_EQ(GetFullPath(""), cwd);
  EXPECT_EQ(GetFullPath("a/./b/../c"), cwd + "/a/c");
  EXPECT_EQ(GetFullPath("/x//y/"), "/x/y");
  EXPECT_EQ(GetFullPath("/../.."), "/");
  EXPECT_EQ(GetFullPath("\\x\\y"), "/x/y");
}

TEST(FileSystem, DeleteTakesReadOnlyFilesAndLeavesLinkTargetsAlone) {
  TempDir dir;
  dir.WriteFile("ro", "r");
  dir.WriteFile("target", "t");
  chmod((dir / "target").c_str(), 0444);
  chmod((dir / "ro").c_str(), 0444);
  ASSERT_EQ(symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
  EXPECT_TRUE(DeleteOsFile(dir / "ro"));
  EXPECT_TRUE(DeleteOsFile(dir / "link"));
  struct stat status {};
  ASSERT_EQ(stat((dir / "target").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0444u);
  EXPECT_FALSE(DeleteOsFile(dir / "ro"));
}

// A path of `units` UTF-16 units under `dir` (whose own path is ASCII), made of directories of
// at most 100 characters (below this system's limit for one name), each character `letter`.
std::string PathOfUnits(const TempDir& dir, size_t units, const std::string& letter) {
  std::string path = dir.path();
  for (size_t count = path.size(); count < units;) {
    // Two units at least are left for the last name, so that no name is empty.
    size_t left = units - count - 1;
    size_t part = left > 100 && left - 100 < 3 ? 50 : std::min<size_t>(100, left);
    path += "/";
    for (size_t i = 0; i < part; ++i) path += letter;
    count += part + 1;
  }
  return path;
}

void WriteAt(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

TEST(FileSystem, PathsOfMoreThan260UnitsAreOutOfReach) {
  TempDir dir;
  // 'e' with an acute accent is two bytes in UTF-8 but one UTF-16 unit.
  for (const std::string letter : {"a", "\xC3\xA9"}) {
    const std::string reachable = PathOfUnits(dir, 260, letter);
    const std::string too_long = reachable + "x";
    ASSERT_NE(reachable.back(), '/');
    std::filesystem::create_directories(std::filesystem::path(reachable).parent_path());
    WriteAt(reachable, "260");
    WriteAt(too_long, "261");
    OsFileInfo info;
    EXPECT_TRUE(GetPlatformFileInfo(reachable, &info)) << letter;
    EXPECT_FALSE(GetPlatformFileInfo(too_long, &info)) << letter;
    std::FILE* file = OpenOsFile(reachable, "rb");
    EXPECT_NE(file, nullptr) << letter;
    if (file) std::fclose(file);
    EXPECT_EQ(OpenOsFile(too_long, "rb"), nullptr) << letter;
    EXPECT_EQ(OpenOsFile(too_long, "wb"), nullptr) << letter;
    EXPECT_FALSE(RenameOsFile(too_long, reachable + "y"));
    EXPECT_FALSE(DeleteOsFile(too_long));
    EXPECT_FALSE(CreateDirectoryTree(too_long + "/sub"));
    EXPECT_TRUE(std::filesystem::exists(too_long)) << letter;
    EXPECT_TRUE(DeleteOsFile(reachable)) << letter;
  }
}

TEST(FileSystem, OpenRenameRemoveAndFlush) {
  TempDir dir;
  std::FILE* file = OpenOsFile(dir / "t.txt", "wt");
  ASSERT_NE(file, nullptr);
  std::fputs("line\n", file);
  FlushOsFile(file);
  EXPECT_EQ(ReadFile(dir / "t.txt"), "line\n");  // on disk before closing
  std::fclose(file);
  file = OpenOsFile(dir / "t.txt", "at");
  ASSERT_NE(file, nullptr);
  std::fputs("more\n", file);
  std::fclose(file);
  EXPECT_EQ(ReadFile(dir / "t.txt"), "line\nmore\n");
  EXPECT_EQ(OpenOsFile(dir / "none/t.txt", "rb"), nullptr);
  std::filesystem::create_directories(dir / "folder");
  EXPECT_EQ(OpenOsFile(dir / "folder", "rb"), nullptr);
  EXPECT_TRUE(RenameOsFile(dir / "t.txt", dir / "u.txt"));
  EXPECT_FALSE(RenameOsFile(dir / "t.txt", dir / "v.txt"));
  // Nothing is replaced by a rename; a replace does that.
  dir.WriteFile("w.txt", "w");
  EXPECT_FALSE(RenameOsFile(dir / "u.txt", dir / "w.txt"));
  EXPECT_EQ(ReadFile(dir / "u.txt"), "line\nmore\n");
  EXPECT_EQ(ReadFile(dir / "w.txt"), "w");
  EXPECT_TRUE(ReplaceOsFile(dir / "u.txt", dir / "w.txt"));
  EXPECT_EQ(ReadFile(dir / "w.txt"), "line\nmore\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "u.txt"));
  std::filesystem::create_directories(dir / "d/e");
  EXPECT_FALSE(RemoveOsDirectory(dir / "d"));
  EXPECT_TRUE(RemoveOsDirectory(dir / "d/e"));
}

}  // namespace
}  // namespace brio
