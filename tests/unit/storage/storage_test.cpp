// The storage manager: lifecycle, mount paths, the chain walk and its shadowing, Search,
// direct opening, the writable path, and the start-up mount order with its settings.
#include "storage/storage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scoped_env.h"
#include "storage/file_system_container.h"
#include "storage/path.h"
#include "test_support.h"

namespace brio {
namespace {

using testing::CapturedReports;
using testing::ScopedEnv;
using testing::TempDir;

// Exercises the process-wide storage object over two temporary directories, one made the working
// directory and the other the per-user data root. Each test writes files below them, mounts some
// and compares what the storage then answers: file contents, the roots in the chain or the
// captured log. The order of set-up matters, because storage fixes both places when it is
// initialised. The start-up tests build on the same fixture and read the log as well, since a
// mount that was tried and failed leaves no trace in the chain.
std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  // getcwd returns null on failure, for instance when the path doesn't fit the buffer; "/" then
  // stands in, so there is still a directory to go back to.
  return getcwd(buffer, sizeof buffer) ? buffer : "/";
}

// A working directory and a per-user place of its own, with storage initialised over them.
class StorageTest : public ::testing::Test {
 protected:
  // saved_cwd_ is read here, before SetUp changes the directory, so that TearDown can restore the
  // one the test program started in.
  StorageTest() : xdg_("XDG_DATA_HOME", user.path()), saved_cwd_(CurrentDirectory()) {}
  void SetUp() override {
    // Must come before InitStorage, which records the current directory. If it fails, the
    // assertion keeps the test body from running, though TearDown still does.
    ASSERT_EQ(chdir(work.path().c_str()), 0);
    InitStorage();
  }
  void TearDown() override {
    // Storage goes first, while the directories it was mounted on still exist; they are removed
    // only when the fixture's members are destroyed.
    ShutdownStorage();
    EXPECT_EQ(chdir(saved_cwd_.c_str()), 0);
  }
  std::string Load(const std::string& path) {
    int size = 0;
    std::unique_ptr<char[]> data(GetStorage().TryLoadFile(path, &size));
    return data ? std::string(data.get(), size) : "<none>";
  }
  std::vector<std::string> Roots() const {
    std::vector<std::string> roots;
    for (const auto& container : GetStorage().Chain()) {
      // Only file system containers have a root path, so the cast is valid only behind this check;
      // an archive appears as a placeholder that still shows its position.
      roots.push_back(container->IsFileSystem()
                          ? static_cast<FileSystemContainer*>(container.get())->GetRootPath()
                          : "<archive>");
    }
    return roots;
  }
  // Built on the storage's own working directory and not on work.path(): getcwd resolves symbolic
  // links, so the two spellings can differ when the temporary directory lies behind a link.
  std::string Work(const std::string& relative) const {
    return GetStorage().GetWorkingDirectory() + "/" + relative;
  }

  // Both directories are declared before xdg_, because members are constructed in declaration
  // order and xdg_ needs user's path.
  TempDir work;
  TempDir user;

 private:
  ScopedEnv xdg_;
  std::string saved_cwd_;
};

TEST_F(StorageTest, InitFixesTheWorkingDirectoryAndThePlaceAndStartsEmpty) {
  Storage& storage = GetStorage();
  EXPECT_TRUE(HasStorage());
  EXPECT_EQ(storage.GetWorkingDirectory(), CurrentDirectory());
  EXPECT_EQ(storage.GetWritablePlace(), user.path());
  ASSERT_NE(storage.GetWorkingDirectoryContainer(), nullptr);
  // A container's root ends in a slash, while GetWorkingDirectory gives the path without one.
  EXPECT_EQ(storage.GetWorkingDirectoryContainer()->GetRootPath(), CurrentDirectory() + "/");
  EXPECT_TRUE(storage.Chain().empty());
  EXPECT_EQ(storage.GetWritableContainer(), nullptr);
  EXPECT_EQ(Load("anything"), "<none>");
}

TEST_F(StorageTest, WorkingDirectoryFilesAreReadableBeforeAnyMount) {
  work.WriteFile("language.txt", " de\n");
  int size = 0;
  std::unique_ptr<char[]> data(GetStorage().GetWorkingDirectoryContainer()->LoadFile("language.txt", &size));
  // The leading space and the newline check that the content comes back untrimmed.
  EXPECT_EQ(std::string(data.get(), size), " de\n");
  EXPECT_EQ(Load("language.txt"), "<none>");  // the working directory is not in the chain
}

TEST_F(StorageTest, ShutdownForgetsEverything) {
  work.WriteFile("data/a", "a");
  // Mounted as writable so that there is both a chain entry and a writable container to forget.
  GetStorage().AddDirectoryStorage("data", {.writable = true});
  ShutdownStorage();
  EXPECT_FALSE(HasStorage());
  // A second start shows that nothing is carried over, and leaves TearDown a storage to shut down.
  InitStorage();
  EXPECT_TRUE(GetStorage().Chain().empty());
  EXPECT_EQ(GetStorage().GetWritableContainer(), nullptr);
}

// Doesn't use the fixture, whose SetUp would already have started storage with a usable place.
// Both variables are removed because HOME is the usual fallback when XDG_DATA_HOME is unset.
TEST(StorageInit, FatalWithoutAPlaceToWrite) {
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  CapturedReports captured;
  EXPECT_THROW(InitStorage(), ErrorException);
  EXPECT_TRUE(captured.Contains("Storage: can't find the default place to write data\n"));
  EXPECT_FALSE(HasStorage());
}

TEST_F(StorageTest, MountPathsResolveAgainstTheWorkingDirectoryUnlessAbsolute) {
  work.WriteFile("data/a", "");
  TempDir elsewhere;
  CapturedReports captured;
  EXPECT_TRUE(GetStorage().AddDirectoryStorage("data/"));
  // Leaves the directory and enters it again, as in /tmp/x/../x, so the comparison of roots below
  // would fail if the path were normalised.
  std::string absolute = elsewhere.path() + "/../" + GetFilenameFromPath(elsewhere.path());
  EXPECT_TRUE(GetStorage().AddDirectoryStorage(absolute));  // kept exactly as given
  EXPECT_FALSE(GetStorage().AddDirectoryStorage("missing"));
  // The failed mount adds no entry. "data/" keeps its single slash, and the absolute path, given
  // without one, gains it.
  EXPECT_EQ(Roots(), (std::vector<std::string>{Work("data/"), absolute + "/"}));
  // The first line logs the path as the caller gave it, the second the resolved one.
  EXPECT_EQ(captured.lines.at(0), "Adding directory storage with path:data/\n");
  EXPECT_EQ(captured.lines.at(1), "Storage: Adding FILE container " + Work("data/") + "\n");
  EXPECT_TRUE(
      captured.Contains("Storage: Can't find directory " + Work("missing") + ", skipping FILE container."));
}

TEST_F(StorageTest, FrontOfTheChainShadowsWhatIsBehind) {
  work.WriteFile("base/a.txt", "base a");
  work.WriteFile("base/b.txt", "base b");
  work.WriteFile("mod/a.txt", "mod a");
  work.WriteFile("late/b.txt", "late b");
  Storage& storage = GetStorage();
  storage.AddDirectoryStorage("base");
  // The chain is now mod, base. Both hold a.txt, so mod answers; b.txt is missing from mod, so the
  // walk goes on to base.
  storage.AddDirectoryStorage("mod", {.at_front = true});  // in front of base
  EXPECT_EQ(Load("a.txt"), "mod a");
  EXPECT_EQ(Load("b.txt"), "base b");
  storage.AddDirectoryStorage("late", {.at_front = true});  // a later mount in front shadows everything
  EXPECT_EQ(Load("b.txt"), "late b");
  FileInfo info;
  ASSERT_TRUE(storage.GetFileInfo("b.txt", &info));
  EXPECT_EQ(info.size, 6);
  EXPECT_FALSE(storage.GetFileInfo("c.txt", &info));
}

TEST_F(StorageTest, LoadFileOfAMissingPathIsFatal) {
  work.WriteFile("data/dir/x", "x");
  GetStorage().AddDirectoryStorage("data");
  CapturedReports captured;
  // Unlike TryLoadFile, which gives null, LoadFile reports and throws. A null size pointer is
  // accepted from callers that don't need the length.
  EXPECT_THROW(GetStorage().LoadFile("scripts/none.lua", nullptr), ErrorException);
  EXPECT_TRUE(captured.Contains("ERROR AT storage, LINE "));
  // The text starts after the source line number, so the check holds whatever that number is.
  EXPECT_TRUE(captured.Contains(":\nStorage: LoadFile - file not found: scripts/none.lua\n"));
  EXPECT_THROW(GetStorage().LoadFile("dir", nullptr), ErrorException);  // a directory has no content
  int size = 0;
  std::unique_ptr<char[]> data(GetStorage().LoadFile("dir/x", &size));
  EXPECT_EQ(size, 1);
}

TEST_F(StorageTest, SearchKeepsTheFrontmostInfoAndAddsTheCounts) {
  work.WriteFile("front/a.lua", "front");
  work.WriteFile("front/f.lua", "");
  work.WriteFile("back/a.lua", "back, longer");
  work.WriteFile("back/b.lua", "");
  work.WriteFile("back/sub.lua/x", "");
  Storage& storage = GetStorage();
  storage.AddDirectoryStorage("front");
  storage.AddDirectoryStorage("back");
  FileInfoMap found;
  // The front gives a.lua and f.lua, and the back adds only b.lua because its a.lua is already in
  // the map: 2 + 1 = 3. The directory sub.lua is left out by the option.
  EXPECT_EQ(storage.Search("*.lua", &found, {.dirs = false}), 3);
  ASSERT_EQ(found.size(), 3u);
  // 5 is the length of "front"; the 12 bytes of the a.lua behind it must not overwrite that.
  EXPECT_EQ(found["a.lua"].size, 5);
  FileInfoMap with_dirs;
  // The default options include directories, so sub.lua makes a fourth match, with size -1 as the
  // mark of a directory.
  EXPECT_EQ(storage.Search("*.lua", &with_dirs, {}), 4);
  EXPECT_EQ(with_dirs["sub.lua"].size, -1);
}

TEST_F(StorageTest, OpenFileDirectlyReadsDirectoriesOrIsFatal) {
  work.WriteFile("data/sound/hit.wav", "RIFF");
  GetStorage().AddDirectoryStorage("data");
  // The caller owns the returned FILE and has to close it.
  std::FILE* file = GetStorage().OpenFileDirectly("sound/hit.wav");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // A directory of that name in front is no file to open: the walk goes on behind it.
  work.WriteFile("front/sound/hit.wav/inside", "");
  GetStorage().AddDirectoryStorage("front", {.at_front = true});
  file = GetStorage().OpenFileDirectly("sound/hit.wav");
  ASSERT_NE(file, nullptr);
  // Four bytes are read into five zeroed ones, which leaves the terminator that EXPECT_STREQ
  // needs.
  char bytes[5] = {};
  EXPECT_EQ(std::fread(bytes, 1, 4, file), 4u);
  EXPECT_STREQ(bytes, "RIFF");
  std::fclose(file);
  CapturedReports captured;
  EXPECT_THROW(GetStorage().OpenFileDirectly("sound/none.wav"), ErrorException);
  EXPECT_TRUE(captured.Contains("Storage: OpenFileDirectly - file not found: sound/none.wav\n"));
}

TEST_F(StorageTest, WritablePathFollowsTheLatestWritableContainer) {
  Storage& storage = GetStorage();
  EXPECT_EQ(storage.GetWritablePath("log.txt"), "log.txt");  // none yet: unchanged
  // The path is resolved below the per-user place, whereas AddDirectoryStorage below resolves
  // against the working directory.
  ASSERT_TRUE(storage.AddWritableStorage("Studio/Game"));
  EXPECT_EQ(storage.GetWritablePath("log.txt"), user.path() + "/Studio/Game/log.txt");
  ASSERT_TRUE(storage.AddDirectoryStorage("other", {.writable = true}));  // created, then writable
  EXPECT_EQ(storage.GetWritableContainer()->GetRootPath(), Work("other/"));
  // The earlier writable container stops receiving writes but stays in the chain, so its files can
  // still be read.
  EXPECT_EQ(storage.Chain().size(), 2u);
}

// What start-up mounts, as roots front to back, and what it logged.
class MountOrderTest : public StorageTest {
 protected:
  // The capture lasts only for this call, so the log returned holds the lines of this mount and
  // none from set-up.
  std::string Mount(const MountSettings& settings) {
    CapturedReports captured;
    GetStorage().MountDefaultData(settings);
    return captured.Log();
  }
  std::string Place(const std::string& relative) const { return user.path() + "/" + relative; }
};

TEST_F(MountOrderTest, DefaultsMountWritableLanguageAndData) {
  work.WriteFile("lang/en/strings.txt", "");
  work.WriteFile("data/init.lua", "");
  std::string log = Mount(MountSettings{});
  // The writable directory comes first, so that saved files win over shipped ones, then the
  // language, then the data. The archives named in the log don't exist, so they add no roots.
  EXPECT_EQ(Roots(),
            (std::vector<std::string>{Place("Fennel Games/Brio Engine/"), Work("lang/en/"), Work("data/")}));
  EXPECT_EQ(GetStorage().GetWritableContainer()->GetRootPath(), Place("Fennel Games/Brio Engine/"));
  std::vector<std::string> in_order = {
      "Adding directory storage with path:" + Place("Fennel Games/Brio Engine") + "\n",
      "Storage: Writable container at " + Place("Fennel Games/Brio Engine/") + "\n",
      "Adding directory storage with path:lang/en\n",
      "Adding directory storage with path:data\n",
      "Adding pack storage with path:lang_en.pck with prefix:\n",
      "Adding pack storage with path:data.pck with prefix:\n",
      "Adding zip storage with path:data.pak with prefix:\n",
  };
  // Each search starts where the last match ended, so the lines must appear in this order, though
  // others may stand between them.
  size_t at = 0;
  for (const std::string& line : in_order) {
    size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "in\n" << log;
    at = found + line.size();
  }
  // A numbered archive is tried only if it is found first, whereas the unnumbered ones above are
  // tried although absent.
  EXPECT_EQ(log.find("data_1.pak"), std::string::npos);
}

TEST_F(MountOrderTest, PresenceChecksAskTheChainMountedSoFar) {
  // These lie inside data/, so they can be found only once that directory has been mounted. They
  // are empty, which does no harm because the test looks only for the attempt in the log.
  work.WriteFile("data/lang_de.pck", "");
  work.WriteFile("data/data_2.pak", "");
  MountSettings settings;
  settings.language = "de";
  std::string log = Mount(settings);
  EXPECT_NE(log.find("Adding pack storage with path:lang_de.pck with prefix:\n"), std::string::npos);
  EXPECT_EQ(log.find("lang_en.pck"), std::string::npos);
  // data_2.pak is tried although data_1.pak is missing, so a gap in the numbers doesn't end the
  // search.
  EXPECT_NE(log.find("Adding zip storage with path:data_2.pak with prefix:\n"), std::string::npos);
  EXPECT_EQ(log.find("data_3.pak"), std::string::npos);
  EXPECT_EQ(log.find("data_1.pak"), std::string::npos);
}

TEST_F(MountOrderTest, LanguagePackFallsBackToEnglishWhenTheChainLacksIt) {
  work.WriteFile("packs/lang_de.pck", "");  // neither the chain nor the working directory holds it
  MountSettings settings;
  settings.language = "de";
  std::string log = Mount(settings);
  EXPECT_NE(log.find("Adding pack storage with path:lang_en.pck with prefix:\n"), std::string::npos);
  EXPECT_EQ(log.find("lang_de.pck"), std::string::npos);
}

TEST_F(MountOrderTest, MissingLanguageFallsBackToEnglish) {
  work.WriteFile("lang/en/strings.txt", "");
  MountSettings settings;
  settings.language = "fr";
  Mount(settings);
  // Index 0 is the writable directory, so the language root stands at 1.
  EXPECT_EQ(Roots().at(1), Work("lang/en/"));

  // Started afresh so that the chain is empty and the language root is at index 1 again.
  ShutdownStorage();
  InitStorage();
  work.WriteFile("texts/fr/strings.txt", "");
  settings.language_directory = "texts";
  std::string log = Mount(settings);
  EXPECT_EQ(Roots().at(1), Work("texts/fr/"));
  EXPECT_EQ(log.find("texts/en"), std::string::npos);
}

TEST_F(MountOrderTest, EnglishIsTriedOnlyOnce) {
  std::string log = Mount(MountSettings{});
  // The language is already English and its directory doesn't exist, so a careless fallback would
  // log this same line twice.
  std::string attempt = "Adding directory storage with path:lang/en\n";
  size_t first = log.find(attempt);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find(attempt, first + 1), std::string::npos);
}

TEST_F(MountOrderTest, CustomSourcesReplaceTheDefaultData) {
  work.WriteFile("lang/en/x", "");
  work.WriteFile("data/x", "");
  work.WriteFile("mods/x", "");
  work.WriteFile("base/x", "");
  MountSettings settings;
  // The list order becomes the chain order, front first, and a source that doesn't exist is
  // skipped without stopping the others.
  settings.custom_data_sources = {"mods", "base", "absent"};
  std::string log = Mount(settings);
  EXPECT_EQ(Roots(), (std::vector<std::string>{Place("Fennel Games/Brio Engine/"), Work("lang/en/"),
                                               Work("mods/"), Work("base/")}));
  EXPECT_EQ(log.find("pack storage"), std::string::npos);
  EXPECT_EQ(log.find("zip storage"), std::string::npos);
  // The newline ends the match, so this rules out the directory data itself and not just any path
  // that begins that way.
  EXPECT_EQ(log.find("path:data\n"), std::string::npos);
}

TEST_F(MountOrderTest, PortableWritesBesideTheGame) {
  MountSettings settings;
  settings.portable = true;
  Mount(settings);
  ASSERT_NE(GetStorage().GetWritableContainer(), nullptr);
  // The directory is created by the mount, under the working directory and not the per-user place.
  EXPECT_EQ(GetStorage().GetWritableContainer()->GetRootPath(), Work("user/"));
  EXPECT_EQ(Roots().at(0), Work("user/"));
}

TEST_F(MountOrderTest, AFileSavedInTheWritableDirectoryShadowsTheData) {
  work.WriteFile("data/options.txt", "shipped");
  Mount(MountSettings{});
  // 4 is the length of "mine" without its terminator. Flushing puts the bytes on disk before Load
  // reads the file back by its path.
  GetStorage().GetWritableContainer()->Save("options.txt", "mine", 4, {.flush = true});
  EXPECT_EQ(Load("options.txt"), "mine");
}

TEST_F(MountOrderTest, WithoutAWritableContainerTheRestStillMounts) {
  // A regular file can't contain directories, so creating the writable tree below it fails.
  user.WriteFile("blocker", "a file where the writable tree should start");
  ScopedEnv xdg("XDG_DATA_HOME", user / "blocker");
  // Storage read the per-user place when SetUp initialised it, so the changed variable takes
  // effect only after a restart.
  ShutdownStorage();
  InitStorage();
  work.WriteFile("data/x", "x");
  std::string log = Mount(MountSettings{});
  EXPECT_EQ(GetStorage().GetWritableContainer(), nullptr);
  EXPECT_NE(log.find("Storage: No writable container could be mounted"), std::string::npos);
  EXPECT_EQ(log.find("Storage: Writable container at"), std::string::npos);
  EXPECT_EQ(GetStorage().GetWritablePath("log.txt"), "log.txt");
  EXPECT_EQ(Load("x"), "x");
}

}  // namespace
}  // namespace brio
