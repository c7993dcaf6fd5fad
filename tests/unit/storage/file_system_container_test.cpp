// The directory container on real temporary directories: init, facts, listing, loading,
// saving (modes, scrambling, parents), opening, creating, removing, renaming and queries.
#include "storage/file_system_container.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "storage/scramble.h"
#include "test_support.h"

namespace brio {
namespace {

using testing::CapturedReports;
using testing::ReadFile;
using testing::TempDir;

// Drives FileSystemContainer on real temporary directories and checks its answers against what is
// on disk. The fixture gives its tests an empty root with a container already opened on it; they
// place files through dir and then call the container with paths relative to that root. Ordinary
// failures come back as false or null, while fatal ones throw ErrorException and leave a message
// in CapturedReports, which has to be created before the call it watches. Scoped helpers set a
// process-wide alarm or file size limit and undo it on exit. Loaded turns a load into a string,
// with a marker text for null.
std::string Loaded(FileSystemContainer& container, const std::string& path, int* size = nullptr) {
  int scratch = -7;
  std::unique_ptr<char[]> data(container.LoadFile(path, size ? size : &scratch));
  if (!data) return "<null>";
  return std::string(data.get(), size ? *size : scratch);
}

bool IsDirectory(const std::string& path) { return std::filesystem::is_directory(path); }
// Looks at the path itself without following a link, so a dangling link counts as existing.
bool Exists(const std::string& path) {
  return std::filesystem::exists(std::filesystem::symlink_status(path));
}

class FileSystemContainerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(container.Init(dir.path(), false)); }
  // Returns the whole file as it lies on disk, not just what was passed in: appended text shows up
  // after the old text, and scrambled content stays scrambled.
  std::string Save(const std::string& path, const std::string& content, SaveOptions options = {}) {
    container.Save(path, content.data(), static_cast<int>(content.size()), options);
    return ReadFile(dir / path);
  }
  // Declared before the container, so the directory is removed only after the container is gone.
  TempDir dir;
  FileSystemContainer container;
};

TEST(FileSystemContainerInit, LogsTheRootAndRefusesWhatIsNotADirectory) {
  TempDir dir;
  dir.WriteFile("plain.txt", "x");
  CapturedReports captured;
  FileSystemContainer container;
  EXPECT_TRUE(container.Init(dir.path(), false));
  EXPECT_EQ(container.GetRootPath(), dir.path() + "/");
  EXPECT_FALSE(FileSystemContainer().Init(dir / "missing", false));
  EXPECT_FALSE(FileSystemContainer().Init(dir / "plain.txt", false));
  // One line for each of the three Init calls, in call order; the exact count also rules out extra
  // messages.
  ASSERT_EQ(captured.lines.size(), 3u);
  EXPECT_EQ(captured.lines[0], "Storage: Adding FILE container " + dir.path() + "/\n");
  EXPECT_EQ(captured.lines[1],
            "Storage: Can't find directory " + dir.path() + "/missing, skipping FILE container.\n");
  EXPECT_EQ(captured.lines[2],
            "Storage: " + dir.path() + "/plain.txt is not a directory, skipping FILE container.\n");
}

TEST(FileSystemContainerInit, CreateMakesTheWholeTree) {
  TempDir dir;
  FileSystemContainer container;
  EXPECT_TRUE(container.Init(dir / "a/b/c", true));
  EXPECT_TRUE(IsDirectory(dir / "a/b/c"));
  EXPECT_TRUE(FileSystemContainer().Init(dir / "a/b/c", true));  // an existing tree is fine
}

TEST_F(FileSystemContainerTest, FileInfoGivesSizeTimeAndMinusOneForDirectories) {
  dir.WriteFile("sub/five.txt", "12345");
  FileInfo info;
  ASSERT_TRUE(container.GetFileInfo("sub/five.txt", &info));
  EXPECT_EQ(info.size, 5);
  struct stat status {};
  ASSERT_EQ(stat((dir / "sub/five.txt").c_str(), &status), 0);
  EXPECT_EQ(info.time, status.st_mtime);
  ASSERT_TRUE(container.GetFileInfo("sub", &info));
  // A size of -1 marks a directory, which keeps it apart from an empty file of size 0.
  EXPECT_EQ(info.size, -1);
  EXPECT_FALSE(container.GetFileInfo("sub/none.txt", &info));
  EXPECT_TRUE(container.Exists("sub/five.txt"));
  EXPECT_FALSE(container.Exists("none"));
}

TEST_F(FileSystemContainerTest, FileInfoOfAWildcardNameTellsOfTheFirstMatch) {
  // b.sav is written first and the two sizes differ, so the size of 1 below shows that the match
  // goes by name and not by order of creation.
  dir.WriteFile("saves/b.sav", "22");
  dir.WriteFile("saves/a.sav", "1");
  dir.WriteFile("saves/notes.txt", "");
  std::filesystem::create_directory(dir / "saves/old.dir");
  FileInfo info;
  ASSERT_TRUE(container.GetFileInfo("saves/*.sav", &info));
  EXPECT_EQ(info.size, 1);  // a.sav
  ASSERT_TRUE(container.GetFileInfo("saves/?.sav", &info));
  ASSERT_TRUE(container.GetFileInfo("saves/*.dir", &info));
  EXPECT_EQ(info.size, -1);
  EXPECT_FALSE(container.Exists("saves/*.png"));
  EXPECT_FALSE(container.Exists("sav*/a.sav"));  // only the last component is a pattern
  EXPECT_FALSE(container.Exists("none/*"));
  // A pattern names no file to read: loading and opening keep to the literal name.
  EXPECT_EQ(container.LoadFile("saves/*.sav", nullptr), nullptr);
  EXPECT_EQ(container.OpenFile("saves/*.sav", false), nullptr);
}

TEST_F(FileSystemContainerTest, LoadFileReturnsExactlyTheBytes) {
  dir.WriteFile("empty", "");
  // A lone zero byte is only the first half of the two-byte scramble marker, so it has to come
  // back unchanged.
  dir.WriteFile("zero", std::string(1, '\0'));
  // The explicit length is needed because the leading zero byte would otherwise end the string.
  // With the marker taken off, nothing is left and the loaded size is 0.
  dir.WriteFile("marker_only", std::string("\x00\x0F", 2));
  dir.WriteFile("text", "line\r\nnext");
  int size = -1;
  // An empty file gives a non-null pointer and size 0; null is kept for paths that can't be
  // loaded.
  std::unique_ptr<char[]> empty(container.LoadFile("empty", &size));
  EXPECT_NE(empty, nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(Loaded(container, "zero", &size), std::string(1, '\0'));
  EXPECT_EQ(size, 1);
  EXPECT_EQ(Loaded(container, "marker_only", &size), "");  // unscrambled to nothing
  EXPECT_EQ(Loaded(container, "text", &size), "line\r\nnext");
  // The size pointer may be null. The 10 bytes are 4 for "line", 2 for the line ending and 4 for
  // "next", so the carriage return is kept.
  std::unique_ptr<char[]> without_size(container.LoadFile("text", nullptr));
  EXPECT_EQ(std::string(without_size.get(), 10), "line\r\nnext");
}

TEST_F(FileSystemContainerTest, LoadFileOfAbsentPathsAndDirectoriesIsNull) {
  dir.WriteFile("sub/x", "x");
  // A value no load here would produce; finding it again afterwards shows that a failed load
  // leaves the caller's size alone.
  int size = 99;
  EXPECT_EQ(container.LoadFile("nothing", &size), nullptr);
  EXPECT_EQ(container.LoadFile("sub", &size), nullptr);
  EXPECT_EQ(size, 99);
}

// Ends the test process loudly after `seconds` instead of letting a blocked open hang the suite.
class ScopedAlarm {
 public:
  // SIGALRM ends the process by default. A process has a single alarm, so nesting two of these
  // would replace the first.
  explicit ScopedAlarm(unsigned seconds) { alarm(seconds); }
  ~ScopedAlarm() { alarm(0); }
};

// A named pipe (or a device) is no file to load: opening one to read would wait for a writer.
TEST_F(FileSystemContainerTest, OnlyRegularFilesAreOpenedForReading) {
  ScopedAlarm alarm(20);
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  // Reading this device never reaches an end, so the load must be refused by file type before any
  // read.
  ASSERT_EQ(symlink("/dev/zero", (dir / "endless").c_str()), 0);
  // The link itself is neither pipe nor regular file; the type that counts is that of its target.
  ASSERT_EQ(symlink((dir / "pipe").c_str(), (dir / "link_to_pipe").c_str()), 0);
  for (const char* name : {"pipe", "endless", "link_to_pipe"}) {
    SCOPED_TRACE(name);
    CapturedReports captured;
    EXPECT_EQ(container.LoadFile(name, nullptr), nullptr);
    EXPECT_EQ(container.OpenFile(name, false), nullptr);
    // Refusing such a file is an ordinary failure and stays silent, unlike the fatal errors tested
    // elsewhere.
    EXPECT_TRUE(captured.lines.empty()) << captured.Log();
  }
}

// Sizes past 2 GB are kept whole: such a file is a file of that size, not a directory, and one
// too large to load is refused by name.
TEST_F(FileSystemContainerTest, FilesOfTwoGigabytesOrMoreKeepTheirSize) {
  // Both sizes are picked to break 32-bit arithmetic: 3 GB (3221225472) would turn negative in a
  // signed int, and 4 GB plus 5 would be cut down to 5. The int64_t operand keeps the shift itself
  // from overflowing.
  const int64_t three_gb = int64_t{3} << 30, four_gb_and_five = (int64_t{4} << 30) + 5;
  dir.WriteFile("big/three.bin", "");
  dir.WriteFile("big/four.bin", "");
  std::filesystem::resize_file(dir / "big/three.bin", three_gb);  // sparse: no disk space taken
  std::filesystem::resize_file(dir / "big/four.bin", four_gb_and_five);
  FileInfo info;
  ASSERT_TRUE(container.GetFileInfo("big/three.bin", &info));
  EXPECT_EQ(info.size, three_gb);
  FileInfoMap listed;
  EXPECT_EQ(container.List("big/*", &listed, {.dirs = false}), 2);
  EXPECT_EQ(listed["three.bin"].size, three_gb);
  EXPECT_EQ(listed["four.bin"].size, four_gb_and_five);
  FileDescription description;
  ASSERT_TRUE(container.Query("big/four.bin", &description));
  EXPECT_EQ(description.length, four_gb_and_five);
  for (const char* name : {"big/three.bin", "big/four.bin"}) {
    CapturedReports captured;
    // LoadFile hands the size back through an int, which can hold neither length, so the load has
    // to fail instead of returning a shortened size.
    EXPECT_THROW(container.LoadFile(name, nullptr), ErrorException) << name;
    EXPECT_TRUE(captured.Contains("Storage:File: LoadFile - " + (dir / name) + " is too large to load ("))
        << captured.Log();
  }
}

TEST_F(FileSystemContainerTest, AnyFileStartingWithTheMarkerIsUnscrambled) {
  std::string content = "not written by Save";
  // The file is written without going through Save, so the marker bytes are all that tells the
  // container to unscramble. The 19 bytes of content become 21 on disk.
  std::unique_ptr<char[]> scrambled(ScrambleBuffer(content.data(), content.size()));
  dir.WriteFile("by_hand.bin", std::string(scrambled.get(), content.size() + 2));
  int size = 0;
  EXPECT_EQ(Loaded(container, "by_hand.bin", &size), content);
  EXPECT_EQ(size, static_cast<int>(content.size()));
}

TEST_F(FileSystemContainerTest, ScrambledSaveIsTwoBytesLongerAndLoadsAsItWas) {
  std::string content = "hiscore=1200\n";
  // Save returns the raw bytes, so 13 bytes of content come back as 15: the marker 00 0F and then
  // a changed payload. Only the load at the end restores the text.
  std::string on_disk = Save("save.dat", content, {.scramble = true, .flush = true});
  ASSERT_EQ(on_disk.size(), content.size() + 2);
  EXPECT_EQ(on_disk.substr(0, 2), std::string("\x00\x0F", 2));
  EXPECT_NE(on_disk.substr(2), content);
  EXPECT_EQ(Loaded(container, "save.dat"), content);
}

TEST_F(FileSystemContainerTest, SaveOverwritesOrAppendsAndCreatesParents) {
  EXPECT_EQ(Save("a/b/c.txt", "one"), "one");
  EXPECT_TRUE(IsDirectory(dir / "a/b"));
  EXPECT_EQ(Save("a/b/c.txt", "two"), "two");
  EXPECT_EQ(Save("a/b/c.txt", "+three", {.overwrite = false}), "two+three");
  // Appending to a file that doesn't exist yet creates it.
  EXPECT_EQ(Save("log.txt", "text\n", {.overwrite = false, .binary = false}), "text\n");
  EXPECT_EQ(Save("empty.txt", ""), "");
  // Saving zero bytes must still create the file.
  EXPECT_TRUE(Exists(dir / "empty.txt"));
}

TEST_F(FileSystemContainerTest, SaveThatCannotOpenIsFatal) {
  // A regular file used as a parent directory makes the open fail for every user, root included,
  // which permission bits would not do.
  dir.WriteFile("blocker", "a file where a directory should be");
  CapturedReports captured;
  EXPECT_THROW(Save("blocker/x.txt", "data"), ErrorException);
  EXPECT_TRUE(captured.Contains("Storage:File: Save - can't open " + dir.path() + "/blocker/x.txt\n"));
}

TEST_F(FileSystemContainerTest, SaveAtomicallyReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  // The old text is 24 bytes and the new one 8, so any remains of the old file would show in the
  // comparison.
  dir.WriteFile("saves/slot.dat", "an older and longer save");
  // The length is given because of the zero byte in the middle; measured as a C string, the
  // content would stop after 3 bytes.
  std::string content("new\0save", 8);
  container.SaveAtomically("saves/slot.dat", content.data(), static_cast<int>(content.size()), false);
  EXPECT_EQ(ReadFile(dir / "saves/slot.dat"), content);
  container.SaveAtomically("fresh/dir/slot.dat", content.data(), static_cast<int>(content.size()), true);
  std::string on_disk = ReadFile(dir / "fresh/dir/slot.dat");
  ASSERT_EQ(on_disk.size(), content.size() + 2);
  EXPECT_EQ(on_disk.substr(0, 2), std::string("\x00\x0F", 2));
  EXPECT_EQ(Loaded(container, "fresh/dir/slot.dat"), content);
  container.SaveAtomically("empty.dat", "", 0, false);
  EXPECT_EQ(ReadFile(dir / "empty.dat"), "");
  for (const char* path : {"saves/slot.dat.saving", "fresh/dir/slot.dat.saving", "empty.dat.saving"}) {
    EXPECT_FALSE(Exists(dir / path)) << path;
  }
}

// Files may grow to `bytes` at most while alive; a write beyond fails (EFBIG) instead of
// raising SIGXFSZ. The failing write of a full disk, without filling one.
class ScopedFileSizeLimit {
 public:
  // Only the soft limit is lowered and the hard one stays, so the destructor can raise it again
  // without privileges. The limit holds for the whole process, so the scope should cover little
  // more than the call under test.
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~ScopedFileSizeLimit() {
    // The limit goes back first, so SIGXFSZ is still ignored for as long as the low limit is in
    // force.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_handler_);
  }

 private:
  rlimit saved_{};
  void (*saved_handler_)(int) = nullptr;
};

TEST_F(FileSystemContainerTest, FailedAtomicSaveKeepsTheOldFile) {
  struct Case {
    const char* what;
    std::string name;
    size_t new_size;
    rlim_t size_limit;
    std::string message;
  };
  const std::string old_save = "the old save";
  const std::string full = dir / "slot.dat";
  // A save whose own path is just within reach, and whose temporary file's is not.
  const std::string long_name(257 - container.GetRootPath().size(), 'l');
  // The last two cases share a limit of 32 bytes and differ in where the error appears. 100 bytes
  // wait in a buffer and fail at the flush, while 1 << 20 bytes are too many to wait and fail
  // during the write.
  const Case cases[] = {
      {"temporary file out of reach", long_name, 100, RLIM_INFINITY,
       "Storage:File: Save - can't open " + (dir / long_name) + ".saving\n"},
      {"write beyond the disk's end, found at the flush", "slot.dat", 100, 32,
       "Storage:File: Save - can't write " + full + ".saving\n"},
      {"write beyond the disk's end, found at the write", "slot.dat", 1 << 20, 32,
       "Storage:File: Saving " + full + ".saving - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.WriteFile(c.name, old_save);
    std::string content(c.new_size, 'n');
    CapturedReports captured;
    {
      // Covers only the save, so the checks below and the next round's WriteFile run without the
      // limit.
      ScopedFileSizeLimit limit(c.size_limit);
      EXPECT_THROW(container.SaveAtomically(c.name, content.data(), static_cast<int>(content.size()), false),
                   ErrorException);
    }
    EXPECT_TRUE(captured.Contains(c.message)) << captured.Log();
    EXPECT_EQ(ReadFile(dir / c.name), old_save);
    // The old save must be the only entry in the root, which catches a leftover under any
    // temporary name. It depends on each round removing its own file at the end.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a file was left";
    std::filesystem::remove(dir / c.name);
  }
}

// Whatever has the temporary file's name (a file a crash left, a directory, a link planted to
// somewhere else) is left alone: the save takes a fresh name and still replaces the old file.
TEST_F(FileSystemContainerTest, ATakenTemporaryNameGivesWayToAFreshOne) {
  TempDir outside;
  outside.WriteFile("target.txt", "not to be written");
  const std::string full = dir / "slot.dat";
  // Each entry occupies the first temporary name in its own way. The link to missing.txt is the
  // subtle one: creating a file through it would make the target appear outside the root.
  const std::function<void()> plant[] = {
      [&] { dir.WriteFile("slot.dat.saving", "left by a crash"); },
      [&] { std::filesystem::create_directory(full + ".saving"); },
      [&] { std::filesystem::create_symlink(outside / "target.txt", full + ".saving"); },
      [&] { std::filesystem::create_symlink(outside / "missing.txt", full + ".saving"); },
      [&] {
        // With the first two names taken, the save has to move on to a third.
        std::filesystem::create_symlink(outside / "target.txt", full + ".saving");
        dir.WriteFile("slot.dat.saving2", "taken too");
      },
  };
  for (size_t i = 0; i < std::size(plant); ++i) {
    SCOPED_TRACE(i);
    dir.WriteFile("slot.dat", "the old save");
    plant[i]();
    // Stays empty unless the case planted a second file itself; the comparison further down is
    // then skipped.
    std::string taken_before = Exists(full + ".saving2") ? ReadFile(full + ".saving2") : "";
    container.SaveAtomically("slot.dat", "new", 3, false);
    EXPECT_EQ(ReadFile(full), "new");
    // What was planted is still there, and since Exists doesn't follow links, this holds for the
    // dangling one too.
    EXPECT_TRUE(Exists(full + ".saving"));
    if (!taken_before.empty()) {
      EXPECT_EQ(ReadFile(full + ".saving2"), taken_before);
    }
    EXPECT_EQ(ReadFile(outside / "target.txt"), "not to be written");
    EXPECT_FALSE(Exists(outside / "missing.txt"));
    for (const char* name : {"slot.dat.saving", "slot.dat.saving2", "slot.dat.saving3"}) {
      // Clears the names for the next round. remove_all copes with the planted directory, removes
      // a link without touching its target, and accepts names that don't exist.
      std::filesystem::remove_all(dir / name);
    }
  }
}

TEST_F(FileSystemContainerTest, FailedRenameLeavesWhatWasThereAndNoTemporaryFile) {
  // A file can't be renamed over a directory, so the save fails at its last step, when the
  // temporary file is already written and has to be cleaned up.
  dir.WriteFile("slot.dat/inside.txt", "a directory where the save should be");
  CapturedReports captured;
  EXPECT_THROW(container.SaveAtomically("slot.dat", "new", 3, false), ErrorException);
  EXPECT_TRUE(captured.Contains("Storage:File: Save - can't replace " + dir.path() + "/slot.dat\n"));
  EXPECT_EQ(ReadFile(dir / "slot.dat/inside.txt"), "a directory where the save should be");
  EXPECT_FALSE(Exists(dir / "slot.dat.saving"));
}

TEST_F(FileSystemContainerTest, ShortReadIsFatal) {
  // Kernel attribute files claim a whole page and deliver a few bytes: a real short read.
  const std::string attribute_dir = "/sys/kernel/mm/transparent_hugepage";
  FileInfo info;
  // The attribute file lies outside the fixture's root, so it needs a container of its own.
  FileSystemContainer sys;
  // The order matters: info is filled only once Init and GetFileInfo have succeeded. A system
  // without the file, or one that claims another size, skips the test instead of failing it.
  if (!sys.Init(attribute_dir, false) || !sys.GetFileInfo("enabled", &info) || info.size != 4096) {
    GTEST_SKIP() << "no kernel attribute file to read short";
  }
  CapturedReports captured;
  EXPECT_THROW(sys.LoadFile("enabled", nullptr), ErrorException);
  // The number of bytes received depends on the kernel's current setting, so the message is
  // checked in two parts around it.
  EXPECT_TRUE(captured.Contains("Storage:File: Loading " + attribute_dir + "/enabled - received "));
  EXPECT_TRUE(captured.Contains(" bytes, expected 4096\n"));
}

TEST_F(FileSystemContainerTest, OpenFileForReadingAndWriting) {
  dir.WriteFile("music/theme.ogg", "OggS");
  std::FILE* file = container.OpenFile("music/theme.ogg", false);
  ASSERT_NE(file, nullptr);
  char head[4];
  EXPECT_EQ(std::fread(head, 1, 4, file), 4u);
  std::fclose(file);
  EXPECT_EQ(container.OpenFile("music/none.ogg", false), nullptr);
  // Opening for writing creates the missing parent directories, whereas opening for reading
  // returned null above. In both cases the caller closes the FILE.
  file = container.OpenFile("shots/new/screen000.bmp", true);
  ASSERT_NE(file, nullptr);
  std::fputs("BM", file);
  std::fclose(file);
  EXPECT_EQ(ReadFile(dir / "shots/new/screen000.bmp"), "BM");
}

TEST_F(FileSystemContainerTest, CreateDirectoryIsTrueOnlyForANewDirectory) {
  EXPECT_TRUE(container.CreateDirectory("x/y/z"));
  EXPECT_TRUE(IsDirectory(dir / "x/y/z"));
  EXPECT_FALSE(container.CreateDirectory("x/y/z"));
  // "x" already exists because the first call made it on the way to "x/y/z".
  EXPECT_FALSE(container.CreateDirectory("x"));
  EXPECT_FALSE(container.CreateDirectory(""));
  // The outer blanks and the final slash are dropped and the backslash becomes a slash, which
  // leaves "w/v".
  EXPECT_TRUE(container.CreateDirectory(" w\\v/ "));  // normalised first
  EXPECT_TRUE(IsDirectory(dir / "w/v"));
}

TEST_F(FileSystemContainerTest, RemoveDirectoryNonRecursiveNeedsAnEmptyDirectory) {
  dir.WriteFile("x/file", "f");
  std::filesystem::create_directories(dir / "empty");
  EXPECT_FALSE(container.RemoveDirectory("x", false));
  EXPECT_TRUE(Exists(dir / "x/file"));
  EXPECT_TRUE(container.RemoveDirectory("empty", false));
  EXPECT_FALSE(Exists(dir / "empty"));
  // An empty path stands for the root itself, and it is refused in both modes; the recursive one
  // would otherwise take the container's whole content.
  EXPECT_FALSE(container.RemoveDirectory("", false));
  EXPECT_FALSE(container.RemoveDirectory("", true));
  EXPECT_FALSE(container.RemoveDirectory("never", false));
}

TEST_F(FileSystemContainerTest, RemoveDirectoryRecursiveTakesReadOnlyFilesToo) {
  dir.WriteFile("x/a.txt", "a");
  dir.WriteFile("x/y/b.txt", "b");
  dir.WriteFile("x/y/z/c.txt", "c");
  std::filesystem::create_directories(dir / "x/empty");
  // On POSIX, deleting a file needs write permission on its directory and not on the file, so
  // these modes must not stop the removal.
  chmod((dir / "x/y/b.txt").c_str(), 0444);
  chmod((dir / "x/a.txt").c_str(), 0400);
  EXPECT_TRUE(container.RemoveDirectory("x/", true));
  EXPECT_FALSE(Exists(dir / "x"));
}

TEST_F(FileSystemContainerTest, RemoveDirectoryRecursiveRemovesLinksNotWhatTheyLeadTo) {
  TempDir outside;
  outside.WriteFile("keep/precious.txt", "keep me");
  dir.WriteFile("x/a.txt", "a");
  // The link leads to a directory outside the root; a walk that followed it would delete
  // precious.txt.
  ASSERT_EQ(symlink((outside / "keep").c_str(), (dir / "x/link").c_str()), 0);
  EXPECT_TRUE(container.RemoveDirectory("x", true));
  EXPECT_FALSE(Exists(dir / "x"));
  EXPECT_EQ(ReadFile(outside / "keep/precious.txt"), "keep me");
}

TEST_F(FileSystemContainerTest, RemoveFileAndRemoveFiles) {
  dir.WriteFile("ro.txt", "r");
  chmod((dir / "ro.txt").c_str(), 0444);
  EXPECT_TRUE(container.RemoveFile("ro.txt"));
  EXPECT_FALSE(Exists(dir / "ro.txt"));
  EXPECT_FALSE(container.RemoveFile("ro.txt"));

  dir.WriteFile("saves/a.tmp", "");
  dir.WriteFile("saves/b.tmp", "");
  dir.WriteFile("saves/keep.sav", "");
  std::filesystem::create_directories(dir / "saves/dir.tmp");
  EXPECT_EQ(container.RemoveFiles("saves\\*.tmp "), 2);
  EXPECT_FALSE(Exists(dir / "saves/a.tmp"));
  EXPECT_TRUE(Exists(dir / "saves/keep.sav"));
  EXPECT_TRUE(IsDirectory(dir / "saves/dir.tmp"));
  EXPECT_EQ(container.RemoveFiles("saves/*.none"), 0);
}

TEST_F(FileSystemContainerTest, RenameMovesUnderTheRoot) {
  dir.WriteFile("old.txt", "content");
  EXPECT_TRUE(container.Rename("old.txt", "new.txt"));
  EXPECT_EQ(ReadFile(dir / "new.txt"), "content");
  EXPECT_FALSE(Exists(dir / "old.txt"));
  EXPECT_FALSE(container.Rename("old.txt", "other.txt"));
  // An existing target is neither replaced nor merged into.
  dir.WriteFile("taken.txt", "taken");
  // A plain POSIX rename would silently replace an existing file, so a taken target has to be
  // refused explicitly, whether it is a file or an empty directory.
  std::filesystem::create_directories(dir / "empty_dir");
  EXPECT_FALSE(container.Rename("new.txt", "taken.txt"));
  EXPECT_FALSE(container.Rename("new.txt", "empty_dir"));
  EXPECT_EQ(ReadFile(dir / "new.txt"), "content");
  EXPECT_EQ(ReadFile(dir / "taken.txt"), "taken");
}

TEST_F(FileSystemContainerTest, ListFiltersKindsAndKeepsNamesAlreadyThere) {
  dir.WriteFile("scripts/a.lua", "12");
  dir.WriteFile("scripts/b.lua", "1234");
  dir.WriteFile("scripts/notes.txt", "");
  dir.WriteFile("scripts/[x].lua", "");
  dir.WriteFile("scripts/lib.lua/inner.lua", "");  // a directory whose name matches
  FileInfoMap names;
  // A made-up size, as the real a.lua has 2 bytes. Finding 77 afterwards shows that an entry
  // already in the map is not overwritten, and it isn't counted either: three files match and List
  // returns 2.
  names["a.lua"] = FileInfo{77, 0};
  EXPECT_EQ(container.List("scripts/*.lua", &names, {.dirs = false}), 2);  // b.lua, [x].lua
  EXPECT_EQ(names["a.lua"].size, 77);
  EXPECT_EQ(names["b.lua"].size, 4);
  EXPECT_EQ(names.count("lib.lua"), 0u);
  EXPECT_EQ(container.List("scripts/*.lua", &names, {.files = false}), 1);
  EXPECT_EQ(names["lib.lua"].size, -1);
  FileInfoMap all;
  // Four files and the directory lib.lua; the "." and ".." entries are left out.
  EXPECT_EQ(container.List("scripts/*", &all, {}), 5);
  EXPECT_EQ(all.count("."), 0u);
  EXPECT_EQ(all.count(".."), 0u);
  FileInfoMap literal;
  EXPECT_EQ(container.List("scripts/[x].lua", &literal, {.dirs = false}), 1);  // brackets are plain bytes
  // Matches a.lua and b.lua. The map already holds "[x].lua", but that has three characters before
  // the dot, so "?" doesn't match it.
  EXPECT_EQ(container.List("scripts/?.lua", &literal, {.dirs = false}), 2);
  FileInfoMap none;
  EXPECT_EQ(container.List("missing/*", &none, {}), 0);
}

TEST_F(FileSystemContainerTest, QueryDescribesTheWholeFileAndLogs) {
  dir.WriteFile("video/intro.ogv", "0123456789");
  CapturedReports captured;
  FileDescription description;
  // The name is returned just as it was asked for, while file holds the resolved path with ".."
  // worked out.
  ASSERT_TRUE(container.Query("video/../video/intro.ogv", &description));
  EXPECT_EQ(description.name, "video/../video/intro.ogv");
  EXPECT_EQ(description.file, dir.path() + "/video/intro.ogv");
  EXPECT_EQ(description.offset, 0);
  EXPECT_EQ(description.length, 10);
  std::string root = dir.path() + "/";
  // The log shows each stage: the root and the name, the two joined, and then the resolved path.
  EXPECT_EQ(captured.lines.at(0), "Query Filesystem: '" + root + "','video/../video/intro.ogv' -> '" + root +
                                      "video/../video/intro.ogv' -> '" + dir.path() + "/video/intro.ogv'\n");
  EXPECT_FALSE(container.Query("video/none.ogv", &description));
}

}  // namespace
}  // namespace brio
