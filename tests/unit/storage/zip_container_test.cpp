// ZipContainer over archives made by Info-ZIP's zip: prefixes, wildcard keys, protected entries,
// directory entries, listing, many entries, damaged archives and entries, and loads from threads.
#include "storage/zip_container.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "archive_fixtures.h"
#include "base/engine_config.h"
#include "storage/storage.h"
#include "test_support.h"

namespace brio {
namespace {

using testing::CapturedReports;
using testing::ReadFile;
using testing::TempDir;

// Packs a few small files with the zip tool, mounts the result in a ZipContainer and compares what
// loading, lookup and listing return. The fixture holds the temporary directory and one container;
// its helpers build an archive, mount it and load from it, in that order. Damaged archives are
// made by patching bytes of finished ones at offsets taken from the ZIP layout. Two kinds of
// failure are kept apart: an unusable archive makes Init return false, while an unreadable entry
// in a mounted archive throws when it is loaded. This password both encrypts the archives and
// opens them.
constexpr char kPassword[] = "Q7hX2mPz9LkR4tVw8NcB3yFd6GsJ1aEu";

class ZipContainerTest : public ::testing::Test {
 protected:
  // The listing test relies on these names and sizes: 8 bytes for each .lua file, 7 for a.png and
  // 0 for empty.txt. A file added here also enters the archives made with -r, and so changes those
  // expected lists.
  ZipContainerTest() {
    dir_.WriteFile("src/a.lua", "root lua");
    dir_.WriteFile("src/z.lua", "last lua");
    dir_.WriteFile("src/gfx/a.png", "gfx png");
    dir_.WriteFile("src/gfx/sub/b.lua", "deep lua");
    dir_.WriteFile("src/empty.txt", "");
  }

  // Runs zip in src/ with `args`, writing ../`archive`.
  void Zip(const std::string& archive, std::vector<std::string> args) {
    // The tool runs inside src/, so the archive lands one level up and isn't packed into itself. A
    // failed assertion here leaves only Zip; the calling test goes on.
    args.insert(args.begin(), {"-q", "../" + archive});
    ASSERT_TRUE(testing::RunTool(dir_ / "src", "zip", args)) << archive;
  }

  // Takes the prefix before the password, while Init takes them the other way round; both are
  // strings, so a swap would compile.
  bool Mount(const std::string& archive, const std::string& prefix = "", const std::string& password = "") {
    return zip_.Init(dir_ / archive, password, prefix);
  }

  std::string Load(const std::string& path) {
    int size = -1;
    std::unique_ptr<char[]> data(zip_.LoadFile(path, &size));
    return data ? std::string(data.get(), size) : "<none>";
  }

  TempDir dir_;
  ZipContainer zip_;
};

TEST_F(ZipContainerTest, MountsAndLogsWithoutThePassword) {
  Zip("enc.zip", {"-r", "-P", kPassword, "."});
  CapturedReports reports;
  ASSERT_TRUE(Mount("enc.zip", "gfx/", kPassword));
  // The slash operator binds tighter than plus, so the archive's path is formed first and then
  // joined to the text.
  EXPECT_TRUE(reports.Contains("Storage: Adding ZIP container " + dir_ / "enc.zip" + " [prefix = gfx/]"));
  // The prefix is put in front of the request, so a.png finds gfx/a.png.
  EXPECT_EQ(Load("a.png"), "gfx png");
  // Checked after the load as well as the mount, so neither may write the password to the log.
  EXPECT_FALSE(reports.Contains(kPassword));
}

TEST_F(ZipContainerTest, PrefixAndWildcardKeys) {
  // Directory order differs from name order: the first match in directory order answers.
  Zip("a.zip", {"gfx/sub/b.lua", "z.lua", "a.lua", "gfx/a.png", "empty.txt"});
  ASSERT_TRUE(Mount("a.zip"));
  struct Case {
    const char* request;
    const char* content;
  };
  // clang-format off
  const Case cases[] = {
      {"a.lua", "root lua"},       {"*.lua", "last lua"},      {"?.lua", "last lua"},
      {"gfx/*", "gfx png"},        {"gfx/sub/*.lua", "deep lua"}, {"empty.txt", ""},
      {"A.lua", "<none>"},         {"b.lua", "<none>"},        {"gfx", "<none>"},
      {"*.png", "<none>"},         {"", "<none>"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Load(c.request), c.content) << c.request;

  ZipContainer prefixed;
  ASSERT_TRUE(prefixed.Init(dir_ / "a.zip", "", "gfx/"));
  int size = 0;
  std::unique_ptr<char[]> data(prefixed.LoadFile("a.png", &size));
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data.get(), size), "gfx png");
  // a.lua is in the archive but outside the prefix, so this container can't reach it.
  EXPECT_FALSE(prefixed.Exists("a.lua"));
}

TEST_F(ZipContainerTest, GetFileInfoReportsTheUncompressedSizeAndNoTime) {
  dir_.WriteFile("src/big.txt", std::string(10000, 'x'));
  Zip("a.zip", {"-r", "."});
  ASSERT_TRUE(Mount("a.zip"));
  FileInfo info;
  // A value that isn't zero beforehand shows that the call sets the time to 0 and doesn't merely
  // leave it alone.
  info.time = 77;
  ASSERT_TRUE(zip_.GetFileInfo("big.txt", &info));
  EXPECT_EQ(info.size, 10000);
  EXPECT_EQ(info.time, 0);
  EXPECT_LT(std::filesystem::file_size(dir_ / "a.zip"), 5000u);  // really compressed
  EXPECT_EQ(Load("big.txt"), std::string(10000, 'x'));
  EXPECT_FALSE(zip_.GetFileInfo("missing", &info));
  FileDescription description;
  EXPECT_FALSE(zip_.Query("big.txt", &description));  // zip entries are never opened directly
}

TEST_F(ZipContainerTest, EncryptedEntriesLoadLikePlainOnes) {
  Zip("plain.zip", {"-r", "."});
  Zip("enc.zip", {"-r", "-P", kPassword, "."});
  ZipContainer plain;
  ASSERT_TRUE(plain.Init(dir_ / "plain.zip", "", ""));
  ASSERT_TRUE(Mount("enc.zip", "", kPassword));
  // The same files read from an unprotected archive serve as the expected content. empty.txt is
  // included because an encrypted entry without content must still give a buffer and not null.
  for (const char* name : {"a.lua", "z.lua", "gfx/a.png", "gfx/sub/b.lua", "empty.txt"}) {
    int size = 0;
    std::unique_ptr<char[]> expected(plain.LoadFile(name, &size));
    ASSERT_TRUE(expected) << name;
    EXPECT_EQ(Load(name), std::string(expected.get(), size)) << name;
  }
}

TEST_F(ZipContainerTest, EntriesAreNeverUnscrambled) {
  // The length 2 is needed because the text begins with a zero byte, at which a plain string
  // conversion would stop.
  const std::string marked = std::string("\x00\x0F", 2) + "looks scrambled";
  dir_.WriteFile("src/marked.bin", marked);
  Zip("a.zip", {"marked.bin"});
  ASSERT_TRUE(Mount("a.zip"));
  EXPECT_EQ(Load("marked.bin"), marked);
}

TEST_F(ZipContainerTest, AWrongOrMissingPasswordIsFatal) {
  Zip("enc.zip", {"-r", "-P", kPassword, "."});
  for (const std::string password : {"", "wrong password"}) {
    CapturedReports reports;
    ZipContainer zip;
    // Mounting succeeds whatever the password, because this encryption covers the entries' data
    // and not the directory of names. The error appears only when an entry is loaded.
    ASSERT_TRUE(zip.Init(dir_ / "enc.zip", password, ""));
    EXPECT_THROW(zip.LoadFile("a.lua", nullptr), ErrorException) << password;
    // The check byte of the traditional encryption lets one wrong password in 256 through to
    // the data, whose checksum then fails.
    EXPECT_TRUE(reports.Contains("Storage:Zip: Can't open file a.lua") ||
                reports.Contains("Storage:Zip: Can't read from file a.lua"))
        << reports.Log();
  }
}

TEST_F(ZipContainerTest, DirectoryEntriesAreListedOnlyWhenAsked) {
  Zip("a.zip", {"-r", "."});  // -r stores the entries gfx/ and gfx/sub/
  ASSERT_TRUE(Mount("a.zip"));
  // The expected pairs stand in the order the map yields them, by name. A directory is listed
  // under its last component without the slash and with size -1, so gfx/sub/ becomes sub.
  struct Case {
    std::string pattern;
    bool files, dirs;
    std::vector<std::pair<std::string, int32_t>> expected;
  };
  const Case cases[] = {
      {"*", true, false, {{"a.lua", 8}, {"empty.txt", 0}, {"z.lua", 8}}},
      {"*", false, true, {{"gfx", -1}}},
      // The entry "gfx/" itself matches "gfx/*"; and a '/' reached while the byte after a star
      // is still pending ends the match successfully when it is the name's last byte, so
      // directory entries at the root match any "*..." pattern.
      {"gfx/*", false, true, {{"gfx", -1}, {"sub", -1}}},
      {"gfx/*", true, true, {{"a.png", 7}, {"gfx", -1}, {"sub", -1}}},
      {"gfx/*", true, false, {{"a.png", 7}}},
      {"*.lua", true, true, {{"a.lua", 8}, {"gfx", -1}, {"z.lua", 8}}},
      {"*.lua", true, false, {{"a.lua", 8}, {"z.lua", 8}}},
      {"gfx/sub/*", true, false, {{"b.lua", 8}}},
      {"*.txt", false, true, {{"gfx", -1}}},
      {"gfx/sub/*", false, false, {}},
  };
  for (const Case& c : cases) {
    FileInfoMap listed;
    // The return value counts the entries newly added; it equals the number of rows because each
    // case starts with an empty map.
    int count = zip_.List(c.pattern, &listed, {.files = c.files, .dirs = c.dirs});
    std::vector<std::pair<std::string, int32_t>> got;
    for (const auto& [name, info] : listed) got.emplace_back(name, info.size);
    EXPECT_EQ(got, c.expected) << c.pattern << " files=" << c.files << " dirs=" << c.dirs;
    EXPECT_EQ(count, static_cast<int>(c.expected.size())) << c.pattern;
  }
  FileInfoMap listed;
  // Stands for an entry already found in a container further forward. It must keep its size of 99,
  // and only z.lua is new, so List returns 1.
  listed["a.lua"] = FileInfo{99, 5};
  EXPECT_EQ(zip_.List("*.lua", &listed, {.dirs = false}), 1);
  EXPECT_EQ(listed["a.lua"].size, 99);
}

TEST_F(ZipContainerTest, TenThousandEntries) {
  constexpr int kCount = 10000;
  testing::WriteNumberedFiles(dir_, "many", kCount);
  // Run inside many/, so the stored names start with files/, which the mount below strips by its
  // prefix.
  ASSERT_TRUE(testing::RunTool(dir_ / "many", "zip", {"-q", "-r", "-P", kPassword, "../many.zip", "."}));
  ASSERT_TRUE(Mount("many.zip", "files/", kPassword));
  // ASSERT stops at the first missing name, where EXPECT could print thousands of failures.
  for (int i = 0; i < kCount; ++i) ASSERT_TRUE(zip_.Exists("f" + std::to_string(i) + ".txt")) << i;
  // Every name is looked up, but only eleven are decrypted and compared, from 0 to 9970 in steps
  // of 997, which keeps the test short while covering the whole range.
  for (int i = 0; i < kCount; i += 997) {
    EXPECT_EQ(Load("f" + std::to_string(i) + ".txt"), testing::NumberedContent(i));
  }
  FileInfoMap listed;
  EXPECT_EQ(zip_.List("*.txt", &listed, {.dirs = false}), kCount);
}

TEST_F(ZipContainerTest, LoadsFromManyThreadsAtOnce) {
  constexpr int kCount = 400;
  testing::WriteNumberedFiles(dir_, "many", kCount);
  ASSERT_TRUE(testing::RunTool(dir_ / "many", "zip", {"-q", "-r", "-P", kPassword, "../many.zip", "."}));
  ASSERT_TRUE(Mount("many.zip", "", kPassword));
  // One counter for each thread, so no two threads write the same element and no lock is needed.
  // The counts are checked on the main thread afterwards.
  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop changes it while earlier threads may still be
    // running.
    threads.emplace_back([this, t, &wrong] {
      // Threads 0 and 2 both load the even numbers, 1 and 3 the odd ones, so the same entries are
      // read by two threads as well as different ones side by side.
      for (int i = t; i < kCount; i += 2) {
        int size = 0;
        std::unique_ptr<char[]> data(zip_.LoadFile(testing::NumberedName(i), &size));
        if (!data || std::string(data.get(), size) != testing::NumberedContent(i)) ++wrong[t];
      }
    });
  }
  // All threads must have ended before the counters are read and before the vector they refer to
  // goes away.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST_F(ZipContainerTest, AnEmptyArchiveMountsAndFindsNothing) {
  // This is the end record alone: a 4-byte signature and 18 zero bytes, the shortest valid ZIP
  // file, with no entries and no comment.
  dir_.WriteFile("empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  ASSERT_TRUE(Mount("empty.zip"));
  EXPECT_FALSE(zip_.Exists("*"));
  FileInfoMap listed;
  EXPECT_EQ(zip_.List("*", &listed, {}), 0);
}

TEST_F(ZipContainerTest, AMissingArchiveIsSkipped) {
  CapturedReports reports;
  EXPECT_FALSE(Mount("absent.pak"));
  EXPECT_TRUE(reports.Contains("Storage: " + dir_ / "absent.pak" + " not found, skipping ZIP container."));
  // The factory gives null when the mount fails, not a container without entries.
  EXPECT_EQ(OpenZipContainer(dir_ / "absent.pak", ""), nullptr);
}

// What the mounted archive answers, in one line: a.lua's content, whether new.lua is there, and
// how many root-level files it lists.
std::string Answers(ZipContainer& zip) {
  int size = 0;
  std::unique_ptr<char[]> data(zip.LoadFile("a.lua", &size));
  FileInfoMap listed;
  int count = zip.List("*", &listed, {.dirs = false});
  // For example, "root lua 2" means that a.lua was loaded, new.lua is absent and two files are
  // listed. Load, list and lookup are all used, so each has to notice a changed archive.
  return std::string(data ? std::string(data.get(), size) : "<none>") +
         (zip.Exists("new.lua") ? " +new" : "") + " " + std::to_string(count);
}

// An archive replaced, rewritten or removed after mounting: the container answers for the archive
// on disk now, never from the index of one that is no longer there.
TEST_F(ZipContainerTest, AnArchiveChangedAfterMountingIsReadAgain) {
  Zip("first.zip", {"a.lua", "z.lua"});
  dir_.WriteFile("src/a.lua", "second a, a little longer");
  dir_.WriteFile("src/new.lua", "new");
  Zip("second.zip", {"a.lua", "new.lua", "z.lua"});
  dir_.WriteFile("src/a.lua", "third a, as long as the 2nd");  // the same size as the second's
  Zip("third.zip", {"a.lua", "new.lua", "z.lua"});
  const std::string live = dir_ / "data.pak";
  std::filesystem::copy_file(dir_ / "first.zip", live);
  // Calls Init directly because live is already a full path, and Mount would put the directory in
  // front of it again.
  ASSERT_TRUE(zip_.Init(live, "", ""));
  EXPECT_EQ(Answers(zip_), "root lua 2");
  // Each step starts from what the one before left on disk, so their order is part of the test:
  // "back again", for instance, needs the archive to have been removed.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::string answers;
  };
  auto replace = [&](const char* archive) {  // a new file renamed over the old, as installers do
    // The copy is completed under another name first; the rename then swaps it in at once, so the
    // live path doesn't hold half an archive.
    std::filesystem::copy_file(dir_ / archive, live + ".new");
    std::filesystem::rename(live + ".new", live);
  };
  // The same file overwritten in place. File times advance in steps of a scheduler tick, so two
  // writes of one size in quick succession may share one: the test writes a second later, as a
  // patcher would.
  auto rewrite = [&](const char* archive) {
    // Read before the copy changes it. After the step that removes the archive there is no time to
    // read, so the present time is used.
    auto written = std::filesystem::exists(live) ? std::filesystem::last_write_time(live)
                                                 : std::filesystem::file_time_type::clock::now();
    // Writes into the existing file, unlike the rename above, so the path still leads to the same
    // file with new content.
    std::filesystem::copy_file(dir_ / archive, live, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::last_write_time(live, written + std::chrono::seconds(1));
  };
  const Step steps[] = {
      {"replaced", [&] { replace("second.zip"); }, "second a, a little longer +new 3"},
      {"rewritten in place, same size", [&] { rewrite("third.zip"); }, "third a, as long as the 2nd +new 3"},
      {"removed", [&] { std::filesystem::remove(live); }, "<none> 0"},
      {"back again", [&] { rewrite("first.zip"); }, "root lua 2"},
      {"replaced by something that is no archive", [&] { dir_.WriteFile("data.pak", "not a zip"); },
       "<none> 0"},
      {"an archive once more", [&] { replace("third.zip"); }, "third a, as long as the 2nd +new 3"},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(Answers(zip_), step.answers) << step.what;
  }
}

TEST_F(ZipContainerTest, CorruptOrTruncatedArchivesAreRefused) {
  Zip("good.zip", {"-r", "."});
  const std::string good = ReadFile(dir_ / "good.zip");
  std::string bad_directory = good;
  size_t central = bad_directory.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(central, std::string::npos);
  // Changes the fourth byte of the signature, so the place where the directory should start no
  // longer looks like an entry.
  bad_directory[central + 3] = 'X';  // the first central-directory signature
  std::string bad_local = good;
  // A local header has 30 fixed bytes and then the name, so index 30 is the name's first letter,
  // and flipping 0x20 changes its case.
  bad_local[30] ^= 0x20;  // the first local header's name no longer matches the directory
  std::string bad_count = good;
  // The end record is 22 bytes long when there is no comment, and the total count is at offset 10,
  // which is 12 bytes before the end of the file.
  bad_count[bad_count.size() - 12] = '\x7f';  // total entries in the end record
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"text", "this is not a zip archive at all, just some words"},
      {"first half", good.substr(0, good.size() / 2)},
      {"without its last byte", good.substr(0, good.size() - 1)},
      {"broken central directory", bad_directory},
      {"local header unlike the directory", bad_local},
      {"wrong entry count", bad_count},
  };
  for (const auto& [what, bytes] : cases) {
    CapturedReports reports;
    dir_.WriteFile("bad.pak", bytes);
    ZipContainer zip;
    EXPECT_FALSE(zip.Init(dir_ / "bad.pak", "", "")) << what;
    // The search text stops at the bracket because the reason behind it differs from case to case.
    EXPECT_TRUE(reports.Contains("Storage: " + dir_ / "bad.pak" + " is not a valid ZIP archive ("))
        << what << "\n"
        << reports.Log();
    // A damaged archive also logs the line used for an absent one, after its own reason.
    EXPECT_TRUE(reports.Contains("Storage: " + dir_ / "bad.pak" + " not found, skipping ZIP container."))
        << what << "\n"
        << reports.Log();
    // The container stays usable after a failed Init and simply finds nothing.
    EXPECT_FALSE(zip.Exists("a.lua")) << what;
    EXPECT_EQ(OpenZipContainer(dir_ / "bad.pak", ""), nullptr) << what;
  }
}

TEST_F(ZipContainerTest, ACorruptEntryIsAFatalReadError) {
  const std::string stored(300, 's');
  const std::string compressible(5000, 'c');
  dir_.WriteFile("src/stored.txt", stored);
  dir_.WriteFile("src/deflated.txt", compressible);
  Zip("stored.zip", {"-0", "stored.txt", "a.lua"});
  Zip("deflated.zip", {"deflated.txt", "a.lua"});
  std::string bytes = ReadFile(dir_ / "stored.zip");
  // Stored without compression, the text appears unchanged in the file and can be searched for.
  // The size stays right, so only the checksum can reveal the changed byte.
  bytes[bytes.find(stored) + 100] = 'X';
  dir_.WriteFile("stored.zip", bytes);
  bytes = ReadFile(dir_ / "deflated.zip");
  // 30 header bytes, 12 for the name and 28 more before the data make 70, so the byte changed is
  // number 74, the fifth of the compressed data.
  bytes[30 + std::string("deflated.txt").size() + 28 + 4] ^= 0x55;  // inside the first entry's data
  dir_.WriteFile("deflated.zip", bytes);

  for (const auto& [archive, entry] :
       {std::pair{"stored.zip", "stored.txt"}, std::pair{"deflated.zip", "deflated.txt"}}) {
    CapturedReports reports;
    ZipContainer zip;
    // Mounting reads the directory and not the contents, so the damage isn't noticed until the
    // entry is loaded.
    ASSERT_TRUE(zip.Init(dir_ / archive, "", "")) << archive;
    EXPECT_THROW(zip.LoadFile(entry, nullptr), ErrorException) << archive;
    EXPECT_TRUE(reports.Contains(std::string("Storage:Zip: Can't read from file ") + entry)) << reports.Log();
    std::unique_ptr<char[]> other(zip.LoadFile("a.lua", nullptr));
    EXPECT_TRUE(other) << archive;  // the other entries still load
  }
}

TEST_F(ZipContainerTest, AnEntryUnderAnUnknownEncryptionMethodCannotBeOpened) {
  Zip("strong.zip", {"-0", "a.lua"});
  std::string bytes = ReadFile(dir_ / "strong.zip");
  // Mark the entry as protected with the strong encryption, in both of its headers.
  bytes[6] |= 0x41;
  // The flags are at offset 8 in a central directory header but at offset 6 in a local one. 0x41
  // sets bit 0, encrypted, and bit 6, strong encryption.
  bytes[bytes.find(std::string("PK\x01\x02", 4)) + 8] |= 0x41;
  dir_.WriteFile("strong.zip", bytes);
  CapturedReports reports;
  // The archive still mounts, and a password is supplied, so the failure below comes from the
  // method and not from a missing password.
  ASSERT_TRUE(Mount("strong.zip", "", kPassword));
  EXPECT_THROW(zip_.LoadFile("a.lua", nullptr), ErrorException);
  EXPECT_TRUE(reports.Contains("Storage:Zip: Can't open file a.lua"));
}

TEST_F(ZipContainerTest, OpenZipContainerUsesTheConfiguredPassword) {
  Zip("enc.pak", {"-r", "-P", kPassword, "."});
  // The configuration is shared by the whole program. It is put back straight after the call,
  // before an assertion could end the test and leave the password set for others.
  const std::string saved = GetEngineConfig().zip_password;
  GetEngineConfig().zip_password = kPassword;
  std::unique_ptr<StorageContainer> zip = OpenZipContainer(dir_ / "enc.pak", "gfx/");
  GetEngineConfig().zip_password = saved;
  ASSERT_NE(zip, nullptr);
  int size = 0;
  // The configuration has been restored by now, so the container must have kept the password it
  // was opened with.
  std::unique_ptr<char[]> data(zip->LoadFile("a.png", &size));
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data.get(), size), "gfx png");
}

}  // namespace
}  // namespace brio
