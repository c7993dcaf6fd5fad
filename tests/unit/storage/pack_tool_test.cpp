// brio-pack end to end: packs it builds are read back by PackContainer (sorted index, scrambled
// entries, many entries), its listing, and extraction, which never writes outside its target.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive_fixtures.h"
#include "storage/pack_container.h"
#include "test_support.h"

namespace brio {
namespace {

using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::ToolExitCode;

// Runs the brio-pack executable on small folders and checks the results through PackContainer, the
// extracted files, the printed output and the exit code. Each test writes its input below dir_,
// and the tool runs with dir_ as its working directory, so relative names on the command line and
// paths made with dir_ mean the same files. A pack has to be built before it can be listed,
// extracted or loaded. One test writes its pack by hand, because it needs entry names that lead
// out of the target directory.
class PackToolTest : public ::testing::Test {
 protected:
  // True only when the tool succeeds, so the same helper serves for runs that are expected to
  // fail.
  bool Pack(const std::vector<std::string>& args) { return RunTool(dir_.path(), BRIO_PACK_TOOL, args); }

  std::string Load(PackContainer& pack, const std::string& path) {
    int size = 0;
    std::unique_ptr<char[]> data(pack.LoadFile(path, &size));
    return data ? std::string(data.get(), size) : "<none>";
  }

  TempDir dir_;
};

TEST_F(PackToolTest, BuildsASortedPackWithTheChosenEntriesScrambled) {
  // clang-format off
  const std::vector<std::pair<std::string, std::string>> files = {
      {"z.png", "zz"},         {"A.png", "upper"},          {"a.png", "lower"},
      {"scripts/main.lua", "print(1)"}, {"scripts/lib/util.lua", "return {}"}, {"empty.txt", ""},
  };
  // clang-format on
  for (const auto& [name, content] : files) dir_.WriteFile("game/" + name, content);
  ASSERT_TRUE(Pack({"build", "game", "data.pck", "--scramble", "scripts/*.lua", "--scramble", "empty.txt"}));

  PackContainer pack;
  ASSERT_TRUE(pack.Init(dir_ / "data.pck", ""));
  std::vector<std::string> names;
  // The input is out of order on purpose. The index must come out in byte order, capitals first,
  // because PackContainer finds names by binary search.
  for (const PackEntry& entry : pack.Entries()) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"A.png", "a.png", "empty.txt", "scripts/lib/util.lua",
                                             "scripts/main.lua", "z.png"}));
  for (const auto& [name, content] : files) EXPECT_EQ(Load(pack, name), content) << name;
  for (const PackEntry& entry : pack.Entries()) {
    bool scrambled = entry.name == "scripts/main.lua" || entry.name == "empty.txt";
    EXPECT_EQ(entry.scrambled, scrambled) << entry.name;
    // `size` is the length of the content and `stored_length` adds the two marker bytes when
    // scrambled: empty.txt has size 0 and takes 2 bytes in the pack.
    EXPECT_EQ(entry.stored_length, entry.size + (scrambled ? 2 : 0)) << entry.name;
  }
  std::string raw = ReadFile(dir_ / "data.pck");
  EXPECT_EQ(raw.find("print(1)"), std::string::npos);  // scrambled bytes do not show the content
  // The plain script is still readable in the raw file, so the check above does not pass merely
  // because content is missing from the pack.
  EXPECT_NE(raw.find("return {}"), std::string::npos);
}

TEST_F(PackToolTest, TenThousandEntriesAreAllFound) {
  constexpr int kCount = 10000;
  testing::WriteNumberedFiles(dir_, "many", kCount);
  ASSERT_TRUE(Pack({"build", "many", "many.pck"}));
  PackContainer pack;
  // The numbered files lie in "files/" inside the source folder, so the prefix lets the loops ask
  // for bare names. Byte order differs from number order here: f1.txt, f10.txt and f2.txt sort in
  // that order, since '.' comes before '0'.
  ASSERT_TRUE(pack.Init(dir_ / "many.pck", "files/"));
  ASSERT_EQ(pack.Entries().size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(pack.Exists("f" + std::to_string(i) + ".txt")) << i;
  }
  // Every name was looked up above; content is compared only for 0, 997, 1994 and so on up to
  // 9970, eleven files.
  for (int i = 0; i < kCount; i += 997) {
    EXPECT_EQ(Load(pack, "f" + std::to_string(i) + ".txt"), testing::NumberedContent(i));
  }
}

TEST_F(PackToolTest, ListsEveryEntry) {
  dir_.WriteFile("game/b/secret.txt", "abc");
  dir_.WriteFile("game/a.txt", "hello");
  ASSERT_TRUE(Pack({"build", "game", "game.pck", "--scramble", "b/*"}));
  ASSERT_TRUE(RunTool(dir_.path(), BRIO_PACK_TOOL, {"list", "game.pck"}, dir_ / "list.txt"));
  // The columns are content size, stored size, kind and name. "abc" takes 5 bytes in the pack
  // because of its two-byte marker.
  EXPECT_EQ(ReadFile(dir_ / "list.txt"),
            "         5          5 plain     a.txt\n"
            "         3          5 scrambled b/secret.txt\n");
}

TEST_F(PackToolTest, ExtractsEverythingOrTheNamedEntriesUnscrambled) {
  dir_.WriteFile("game/b/secret.txt", "abc");
  dir_.WriteFile("game/a.txt", "hello");
  ASSERT_TRUE(Pack({"build", "game", "game.pck", "--scramble", "b/*"}));
  // Neither "all" nor its subdirectory "b" exists yet; the tool has to create both.
  ASSERT_TRUE(Pack({"extract", "game.pck", "all"}));
  EXPECT_EQ(ReadFile(dir_ / "all/a.txt"), "hello");
  EXPECT_EQ(ReadFile(dir_ / "all/b/secret.txt"), "abc");
  ASSERT_TRUE(Pack({"extract", "game.pck", "one", "b/secret.txt"}));
  EXPECT_EQ(ReadFile(dir_ / "one/b/secret.txt"), "abc");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "one/a.txt"));
  // Asking for a name the pack does not hold makes the run fail.
  EXPECT_FALSE(Pack({"extract", "game.pck", "none", "missing.txt"}));
}

// Low byte first, as the pack format stores its integers: 4 becomes the bytes 04 00 00 00.
std::string Word(uint32_t value) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(value >> shift));
  return bytes;
}

TEST_F(PackToolTest, ExtractRefusesNamesLeadingOutOfTheTarget) {
  // Seen from "target", the first and third names both resolve to evil.txt in dir_, and the second
  // is absolute. "ok.txt" comes last, so it is written only if extraction carries on after
  // refusing the others.
  const std::string names[] = {"../evil.txt", dir_ / "absolute.txt", "a/../../evil.txt", "ok.txt"};
  std::string index = "BPK1" + Word(4);
  uint32_t offset = 8;
  // After this loop `offset` is the end of the index. All four entries point at that one spot and
  // share the single data byte "x".
  for (const std::string& name : names) offset += 17 + name.size();
  for (const std::string& name : names) {
    index += Word(name.size()) + Word(1) + Word(offset) + name + '\0' + Word(1);
  }
  dir_.WriteFile("hostile.pck", index + "x");
  std::filesystem::create_directory(dir_ / "target");
  // A refused name makes the whole run fail, although the acceptable entry is still extracted.
  EXPECT_FALSE(Pack({"extract", "hostile.pck", "target"}));
  EXPECT_EQ(ReadFile(dir_ / "target/ok.txt"), "x");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "evil.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "absolute.txt"));
}

TEST_F(PackToolTest, ReportsWhyAPackIsRefused) {
  // Eight bytes that claim 1000 entries, which would need at least 17000 bytes of index.
  dir_.WriteFile("bad.pck", "BPK1" + Word(1000));
  EXPECT_FALSE(RunTool(dir_.path(), BRIO_PACK_TOOL, {"list", "bad.pck"}, dir_ / "out.txt"));
  EXPECT_NE(ReadFile(dir_ / "out.txt").find("entry count 1000 larger than the file allows"),
            std::string::npos);
  // A well-formed command that fails in its work ends with 1, which sets it apart from the 2 used
  // for command line mistakes.
  EXPECT_EQ(ToolExitCode(dir_.path(), BRIO_PACK_TOOL, {"build", "no-such-directory", "x.pck"}), 1);
}

// A command line the tool cannot follow does nothing, says what is wrong, prints the usage and
// ends with 2; --help prints the usage alone and succeeds.
TEST_F(PackToolTest, CommandLineMistakesPrintTheUsageAndEndWith2) {
  dir_.WriteFile("data/a.txt", "a");
  const std::pair<std::vector<std::string>, std::string> mistakes[] = {
      {{}, "brio-pack: no command given\n"},
      {{"frobnicate"}, "brio-pack: unknown command frobnicate\n"},
      {{"build", "data"}, "brio-pack: build takes a directory and a pack\n"},
      {{"build", "data", "x.pck", "--level", "9"}, "brio-pack: unknown option --level\n"},
      {{"build", "data", "x.pck", "--scramble"}, "brio-pack: unknown option --scramble\n"},
      {{"list"}, "brio-pack: list takes one pack\n"},
      {{"extract", "x.pck"}, "brio-pack: extract takes a pack and a directory\n"},
  };
  std::string usage;
  // The --help text is kept as the reference, so the rows below need only their first line spelled
  // out.
  ASSERT_EQ(ToolExitCode(dir_.path(), BRIO_PACK_TOOL, {"--help"}, dir_ / "help.txt"), 0);
  usage = ReadFile(dir_ / "help.txt");
  EXPECT_TRUE(usage.starts_with("usage:\n  brio-pack build DIRECTORY PACK")) << usage;
  for (const auto& [args, what] : mistakes) {
    SCOPED_TRACE(what);
    EXPECT_EQ(ToolExitCode(dir_.path(), BRIO_PACK_TOOL, args, dir_ / "out.txt"), 2);
    // The output must be the message, the help text and one more newline, with nothing else before
    // or after.
    EXPECT_EQ(ReadFile(dir_ / "out.txt"), what + usage + "\n");
  }
  // Two of the rows name x.pck as the pack to build; the mistake has to be noticed before any
  // output file is created.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.pck"));
}

}  // namespace
}  // namespace brio
