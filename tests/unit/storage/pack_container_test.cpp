// PackContainer over packs written byte by byte: lookups, prefixes, scrambled entries, listing,
// Query, and packs whose index does not fit the file, which are refused at Init.
#include "storage/pack_container.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/scramble.h"
#include "storage/storage.h"
#include "test_support.h"

namespace brio {
namespace {

using testing::CapturedReports;
using testing::TempDir;

// Builds pack files in memory and checks how PackContainer answers for them. Word writes integers
// low byte first, RawEntry joins them into one index entry, and MakePack puts header, index and
// data together with offsets that fit. The fixture's Mount writes the bytes to a temporary
// directory and calls Init, after which the lookups, List and Query go through that same
// container. Tests that look for log text create their CapturedReports before the call that should
// write it.
std::string Word(uint32_t value) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(value >> shift));
  return bytes;
}

// One index entry with every field given, for packs that lie about their contents.
std::string RawEntry(uint32_t name_length, uint32_t stored_length, uint32_t offset, const std::string& name,
                     char flag, uint32_t size) {
  // An entry takes 17 bytes plus its name: three 4-byte words, the name without a terminator, one
  // flag byte and the 4-byte size. The lengths are not derived from `name`, so a case can claim
  // 1000 bytes and supply four.
  return Word(name_length) + Word(stored_length) + Word(offset) + name + std::string(1, flag) + Word(size);
}

// One file for MakePack. `stored` goes into the pack unchanged, so a scrambled item must bring
// bytes that already went through Scrambled; the flag alone changes nothing in the data.
struct Item {
  std::string name;
  std::string stored;  // bytes as they lie in the data area
  bool scrambled = false;
  uint32_t size = 0;  // as the index reports it; stored.size() when left 0 and not scrambled
};

// A well-formed pack holding `items` in the given order (which the caller sorts).
std::string MakePack(const std::vector<Item>& items) {
  // Offsets count from the start of the file, so the length of the whole index has to be known
  // before its first entry is written. Two items with 5-byte names give 8 + 22 + 22 = 52: the
  // first item's data starts at 52 and, if it is 5 bytes long, the second's at 57.
  uint32_t offset = 8;
  for (const Item& item : items) offset += 17 + item.name.size();
  std::string index = "BPK1" + Word(items.size());
  std::string data;
  for (const Item& item : items) {
    // A scrambled item keeps the size it was given, even 0, because its stored length also counts
    // the two marker bytes and would be the wrong default.
    uint32_t size = (item.size != 0 || item.scrambled) ? item.size : item.stored.size();
    index += RawEntry(item.name.size(), item.stored.size(), offset + data.size(), item.name,
                      item.scrambled ? 1 : 0, size);
    data += item.stored;
  }
  return index + data;
}

// The scrambled form is two bytes longer than the content, for the marker in front. It can contain
// zero bytes, so the string is built with an explicit length.
std::string Scrambled(const std::string& content) {
  std::unique_ptr<char[]> bytes(ScrambleBuffer(content.data(), content.size()));
  return std::string(bytes.get(), content.size() + 2);
}

class PackContainerTest : public ::testing::Test {
 protected:
  // Writes `bytes` as test.pck and mounts it with `prefix`.
  bool Mount(const std::string& bytes, const std::string& prefix = "") {
    dir_.WriteFile("test.pck", bytes);
    return pack_.Init(dir_ / "test.pck", prefix);
  }

  // The loaded content, or "<none>" when the pack does not hold the path.
  std::string Load(const std::string& path) {
    // Starts at -1 so that a failed load which leaves the size alone shows up as "<size not
    // reset>" and not as a plain miss.
    int size = -1;
    std::unique_ptr<char[]> data(pack_.LoadFile(path, &size));
    if (!data) return size == 0 ? "<none>" : "<size not reset>";
    return std::string(data.get(), size);
  }

  // Declared before pack_, so the container is destroyed first and the directory with its pack
  // file after it.
  TempDir dir_;
  PackContainer pack_;
};

TEST_F(PackContainerTest, EmptyPackMountsAndFindsNothing) {
  CapturedReports reports;
  ASSERT_TRUE(Mount("BPK1" + Word(0)));
  EXPECT_TRUE(reports.Contains("Storage: Adding Pack container " + dir_ / "test.pck"));
  // With no entries there is nothing to probe, so even the empty name must come back as absent.
  EXPECT_FALSE(pack_.Exists(""));
  EXPECT_EQ(Load("a"), "<none>");
  FileInfoMap listed;
  EXPECT_EQ(pack_.List("*", &listed, {}), 0);
}

TEST_F(PackContainerTest, InitLogsTheRequestAndAMissingFile) {
  CapturedReports reports;
  EXPECT_FALSE(pack_.Init(dir_ / "absent.pck", "pre/"));
  EXPECT_TRUE(reports.Contains("PackContainer::Init(fileName = [" + dir_ / "absent.pck" +
                               "], offset = [0], length = [-1], prefix = [pre/]"));
  EXPECT_TRUE(reports.Contains("Storage: " + dir_ / "absent.pck" + " not found, skipping pack container."));
  // The helper reports a failed Init as a null pointer, so its caller never gets a container that
  // is not mounted.
  EXPECT_EQ(OpenPackContainer(dir_ / "absent.pck", ""), nullptr);
}

TEST_F(PackContainerTest, LooksUpEveryEntryOfASortedIndex) {
  std::vector<Item> items;
  // MakePack does not sort, so these stand in byte order already: capitals before small letters, a
  // name before its own extension, and bytes from 0x80 up last. The last name is found only if
  // bytes compare as unsigned; as signed values 0xC3 would sort before 'A'.
  for (const char* name : {"A.png", "B", "a.png", "a.png.bak", "b/c", "\xC3\xA9t\xC3\xA9"}) {
    items.push_back(Item{name, std::string("<") + name + ">"});
  }
  ASSERT_TRUE(Mount(MakePack(items)));
  for (const Item& item : items) EXPECT_EQ(Load(item.name), item.stored) << item.name;
  // Near misses on purpose: beginnings of real names, another case, a directory with and without
  // its slash, and names that sort before the first entry or between two others.
  for (const char* absent : {"", "a", "A.PNG", "a.pn", "b", "b/", "zzz", "\xC3\xA9"}) {
    EXPECT_EQ(Load(absent), "<none>") << absent;
  }
}

TEST_F(PackContainerTest, NamesDifferingInCaseAreDifferentEntries) {
  ASSERT_TRUE(Mount(MakePack({{"A.png", "upper"}, {"a.png", "lower"}})));
  EXPECT_EQ(Load("A.png"), "upper");
  EXPECT_EQ(Load("a.png"), "lower");
}

TEST_F(PackContainerTest, AnUnsortedIndexHidesEntriesFromTheSearch) {
  ASSERT_TRUE(Mount(MakePack({{"c", "1"}, {"b", "2"}, {"a", "3"}})));
  EXPECT_EQ(Load("b"), "2");  // the middle is probed first
  // "a" sorts before the middle entry "b", so the search goes on in the left half, which holds
  // only "c". The entry on the right is never looked at.
  EXPECT_EQ(Load("a"), "<none>");
}

TEST_F(PackContainerTest, PrefixIsPrependedToEveryRequest) {
  ASSERT_TRUE(Mount(MakePack({{"lang/strings.txt", "hello"}, {"strings.txt", "root"}}), "lang/"));
  EXPECT_EQ(Load("strings.txt"), "hello");
  // The prefix is added even when the request already carries it, so this looks for
  // "lang/lang/strings.txt". For the same reason the "strings.txt" at the root cannot be reached
  // through this mount.
  EXPECT_EQ(Load("lang/strings.txt"), "<none>");
  FileInfo info;
  ASSERT_TRUE(pack_.GetFileInfo("strings.txt", &info));
  EXPECT_EQ(info.size, 5);
}

TEST_F(PackContainerTest, ScrambledEntries) {
  // Content is unscrambled only when the flag is set and the marker is there; otherwise the stored
  // bytes come back as they are. "short" has one byte, too few for the two-byte marker, and must
  // not be read past its end.
  ASSERT_TRUE(Mount(MakePack({
      {"marked", Scrambled("secret"), true, 6},
      {"not-marked", Scrambled("plain"), false, 7},  // a file that happens to start with 0x00 0x0F
      {"raw", "no marker", true, 9},                 // flagged, but the bytes lack the marker
      {"short", std::string(1, '\0'), true, 1},
  })));
  EXPECT_EQ(Load("marked"), "secret");
  EXPECT_EQ(Load("not-marked"), Scrambled("plain"));
  EXPECT_EQ(Load("raw"), "no marker");
  EXPECT_EQ(Load("short"), std::string(1, '\0'));
}

TEST_F(PackContainerTest, GetFileInfoReportsTheIndexSizeField) {
  // Three different lengths are in play: 3 bytes of content, 5 stored and 1234 in the index. Only
  // the index field may show in the result, which proves that the data is not consulted.
  ASSERT_TRUE(Mount(MakePack({{"a", Scrambled("abc"), true, 1234}})));
  FileInfo info;
  info.time = 77;
  ASSERT_TRUE(pack_.GetFileInfo("a", &info));
  EXPECT_EQ(info.size, 1234);
  EXPECT_EQ(info.time, 77);  // left as the caller set it
  EXPECT_FALSE(pack_.GetFileInfo("b", &info));
}

TEST_F(PackContainerTest, ListFindsFilesAndOnlyDirectoriesHoldingEntriesDirectly) {
  ASSERT_TRUE(Mount(MakePack({{"a/x.png", "1"}, {"b/c/y.png", "22"}, {"z.png", "333"}})));
  struct Case {
    std::string pattern;
    bool files, dirs;
    std::vector<std::pair<std::string, int32_t>> expected;
  };
  const Case cases[] = {
      {"*", false, true, {{"a", -1}}},
      {"*", true, false, {{"z.png", 3}}},
      {"*", true, true, {{"a", -1}, {"z.png", 3}}},
      {"a/*", true, false, {{"x.png", 1}}},
      {"b/*", false, true, {{"c", -1}}},
      {"b/c/*.png", true, false, {{"y.png", 2}}},
      {"*.lua", true, true, {}},
  };
  for (const Case& c : cases) {
    FileInfoMap listed;
    int count = pack_.List(c.pattern, &listed, {.files = c.files, .dirs = c.dirs});
    std::vector<std::pair<std::string, int32_t>> got;
    for (const auto& [name, info] : listed) {
      got.emplace_back(name, info.size);
      EXPECT_EQ(info.time, 0);
    }
    // Vectors compare in order, so a row with two results must list them as the map iterates them.
    EXPECT_EQ(got, c.expected) << c.pattern << " files=" << c.files << " dirs=" << c.dirs;
    EXPECT_EQ(count, static_cast<int>(c.expected.size())) << c.pattern;
  }
}

TEST_F(PackContainerTest, ListKeepsNamesAlreadyInTheMapAndHonoursThePrefix) {
  ASSERT_TRUE(Mount(MakePack({{"gfx/a.png", "1"}, {"gfx/b.png", "22"}}), "gfx/"));
  FileInfoMap listed;
  listed["a.png"] = FileInfo{99, 5};
  EXPECT_EQ(pack_.List("*.png", &listed, {.dirs = false}), 1);
  EXPECT_EQ(listed["a.png"].size, 99);
  EXPECT_EQ(listed["b.png"].size, 2);
}

TEST_F(PackContainerTest, QueryDescribesPlainEntriesWithinThePackFile) {
  std::string bytes = MakePack({{"data/a.txt", "first"}, {"data/b.txt", "second"}});
  ASSERT_TRUE(Mount(bytes, "data/"));
  CapturedReports reports;
  FileDescription description;
  ASSERT_TRUE(pack_.Query("b.txt", &description));
  EXPECT_TRUE(reports.Contains("Query Packfile 'data/','b.txt' -> 'data/b.txt'"));
  EXPECT_EQ(description.name, "b.txt");
  EXPECT_EQ(description.file, dir_ / "test.pck");
  // The offset is measured from the start of the pack file. Both names have 10 bytes, so the index
  // ends at 8 + 27 + 27 = 62; "first" lies at 62 and "second" at 67 with length 6.
  EXPECT_EQ(bytes.substr(description.offset, description.length), "second");
  EXPECT_FALSE(pack_.Query("c.txt", &description));
}

TEST_F(PackContainerTest, QueryOfAScrambledEntryIsFatal) {
  ASSERT_TRUE(Mount(MakePack({{"s.lua", Scrambled("x"), true, 1}})));
  CapturedReports reports;
  FileDescription description;
  // A description is just a range of the pack file, and a reader of that range would get the
  // scrambled bytes, so the query throws instead of returning false.
  EXPECT_THROW(pack_.Query("s.lua", &description), ErrorException);
  EXPECT_TRUE(reports.Contains("Cannot query file description (s.lua), file is encrypted"));
}

TEST_F(PackContainerTest, AnEntryEndingExactlyAtTheEndOfTheFileIsAccepted) {
  // The index ends at 8 + 18 + 18 = 44, so "a" covers 44 to 47, the full length of the file. "b"
  // is empty and starts at 47, which shows that an offset equal to the file size is allowed.
  std::string bytes = "BPK1" + Word(2) + RawEntry(1, 3, 8 + 18 + 18, "a", 0, 3) +
                      RawEntry(1, 0, 8 + 18 + 18 + 3, "b", 0, 0) + "abc";
  ASSERT_TRUE(Mount(bytes));
  EXPECT_EQ(Load("a"), "abc");
  EXPECT_EQ(Load("b"), "");
}

// `what` labels the case in failure output; `reason` is the text Init must put between the
// parentheses of its log line.
struct MalformedCase {
  const char* what;
  std::string bytes;
  const char* reason;
};

TEST_F(PackContainerTest, PacksWhoseIndexDoesNotFitTheFileAreRefused) {
  const std::string header = "BPK1";
  // Some rows aim at 32-bit overflow: 0xFFFFFFF0 + 0x20 wraps to 0x10, which would seem to lie
  // inside the 26-byte file. In "second entry cut off" 34 bytes follow the header, just enough for
  // two entries with empty names, so the count passes; the first entry uses 20 of them and leaves
  // 14, fewer than the 17 needed.
  const MalformedCase cases[] = {
      {"empty file", "", "file too short for a pack header"},
      {"no entry count", header + "\x01\x00", "file too short for a pack header"},
      {"count without entries", header + Word(1), "entry count 1 larger than the file allows"},
      {"huge count", header + Word(0xFFFFFFFF) + std::string(100, 'x'),
       "entry count 4294967295 larger than the file allows"},
      {"name past the end", header + Word(1) + RawEntry(1000, 0, 0, "abcd", 0, 0),
       "name of index entry 0 longer than the file"},
      {"huge name", header + Word(1) + RawEntry(0xFFFFFFFF, 0, 0, "abcd", 0, 0),
       "name of index entry 0 longer than the file"},
      {"offset past the end", header + Word(1) + RawEntry(1, 1, 1000, "a", 0, 1),
       "data of entry 'a' beyond the end of the file"},
      {"length past the end", header + Word(1) + RawEntry(1, 2, 26, "a", 0, 2) + "x",
       "data of entry 'a' beyond the end of the file"},
      {"offset plus length wraps", header + Word(1) + RawEntry(1, 0x20, 0xFFFFFFF0, "a", 0, 1),
       "data of entry 'a' beyond the end of the file"},
      {"second entry cut off",
       header + Word(2) + RawEntry(3, 0, 0, "abc", 0, 0) + Word(0) + Word(0) + Word(0) + std::string(2, '\0'),
       "index entry 1 cut off by the end of the file"},
  };
  for (const MalformedCase& c : cases) {
    CapturedReports reports;
    // A fresh container for each case, so no state from an earlier refusal can hide a difference.
    PackContainer pack;
    dir_.WriteFile("bad.pck", c.bytes);
    EXPECT_FALSE(pack.Init(dir_ / "bad.pck", "")) << c.what;
    EXPECT_TRUE(reports.Contains("Storage: " + dir_ / "bad.pck" + " is not a valid pack (" + c.reason +
                                 "), skipping pack container."))
        << c.what << "\n"
        << reports.Log();
    // After a refused Init the container must still be usable and hold nothing, including entries
    // read before the fault was found. LoadFile is also called without a size pointer here.
    EXPECT_FALSE(pack.Exists("a")) << c.what;
    EXPECT_EQ(pack.LoadFile("a", nullptr), nullptr) << c.what;
    EXPECT_EQ(OpenPackContainer(dir_ / "bad.pck", ""), nullptr) << c.what;
  }
}

TEST_F(PackContainerTest, OpenPackContainerMountsAWellFormedPack) {
  dir_.WriteFile("ok.pck", MakePack({{"a", "x"}}));
  std::unique_ptr<StorageContainer> pack = OpenPackContainer(dir_ / "ok.pck", "");
  ASSERT_NE(pack, nullptr);
  EXPECT_TRUE(pack->Exists("a"));
  // A mounted pack must not pass for a directory on disk when callers see it only as a
  // StorageContainer.
  EXPECT_FALSE(pack->IsFileSystem());
}

}  // namespace
}  // namespace brio
