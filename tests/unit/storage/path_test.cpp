// Path helpers and the wildcard matcher: tables of inputs and the answers the containers rely on.
#include "storage/path.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <functional>
#include <string>

namespace brio {
namespace {

// Checks the path helpers and the wildcard matcher against tables of inputs and expected answers.
// The helpers that turn one string into another share a table whose rows carry the function to
// call, while absolute paths, the containment check and the matcher have tests of their own. The
// cases work on strings and need no files; only MakeAbsolutePath depends on the process, through
// its working directory. Several rows pin down surprising answers, so a change to a helper has to
// keep those too.
struct HelperCase {
  const char* helper;
  std::function<std::string(std::string_view)> apply;
  const char* input;
  const char* expected;
};

TEST(PathHelpers, Table) {
  // Both slashes separate directories, and the last of either kind decides. The extension helpers
  // look for the last dot in the whole path, so "dir.v2/file" splits inside the directory name
  // into "dir" and "v2/file". Normalizing turns backslashes into slashes and strips mixed blanks
  // and slashes from the end, but keeps a leading slash unless nothing else remains, as well as
  // double slashes inside. Lowering changes ASCII letters only: the bytes C3 89 stay as they are.
  const HelperCase cases[] = {
      {"dir", GetDirectoryFromPath, "a/b/c.txt", "a/b"},
      {"dir", GetDirectoryFromPath, "a\\b\\c.txt", "a\\b"},
      {"dir", GetDirectoryFromPath, "a/b\\c.txt", "a/b"},
      {"dir", GetDirectoryFromPath, "file", ""},
      {"dir", GetDirectoryFromPath, "/file", ""},
      {"dir", GetDirectoryFromPath, "a/", "a"},
      {"file", GetFilenameFromPath, "a/b/c.txt", "c.txt"},
      {"file", GetFilenameFromPath, "a\\c.txt", "c.txt"},
      {"file", GetFilenameFromPath, "c.txt", "c.txt"},
      {"file", GetFilenameFromPath, "a/", ""},
      {"noext", GetPathWithoutExtension, "a/b.lua", "a/b"},
      {"noext", GetPathWithoutExtension, "a/b.tar.gz", "a/b.tar"},
      {"noext", GetPathWithoutExtension, "dir.v2/file", "dir"},
      {"noext", GetPathWithoutExtension, "file", "file"},
      {"ext", GetExtensionFromPath, "a/b.lua", "lua"},
      {"ext", GetExtensionFromPath, "b.tar.gz", "gz"},
      {"ext", GetExtensionFromPath, "dir.v2/file", "v2/file"},
      {"ext", GetExtensionFromPath, "file", ""},
      {"ext", GetExtensionFromPath, "file.", ""},
      {"norm", NormalizePath, " \\a\\b\\ ", "/a/b"},
      {"norm", NormalizePath, "\t\n a/b/ \t\n//", "a/b"},
      {"norm", NormalizePath, "a//b", "a//b"},
      {"norm", NormalizePath, "  ", ""},
      {"norm", NormalizePath, "/", ""},
      {"norm", NormalizePath, "Data/Menu.LUA", "Data/Menu.LUA"},
      {"lower", NormalizePathLower, " \\Data\\Menu.LUA/", "/data/menu.lua"},
      {"lower", NormalizePathLower, "\xC3\x89t\xC3\xA9/X", "\xC3\x89t\xC3\xA9/x"},
  };
  for (const HelperCase& c : cases) {
    EXPECT_EQ(c.apply(c.input), c.expected) << c.helper << "(\"" << c.input << "\")";
  }
}

// Gives an empty string when getcwd fails.
std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST(PathHelpers, MakeAbsolutePathResolvesAgainstTheWorkingDirectory) {
  std::string cwd = CurrentDirectory();
  EXPECT_EQ(MakeAbsolutePath(""), cwd);
  EXPECT_EQ(MakeAbsolutePath("data"), cwd + "/data");
  // Dot components are resolved and the closing slash is dropped: "a/.." cancels out and leaves
  // "b".
  EXPECT_EQ(MakeAbsolutePath("./a/../b/"), cwd + "/b");
  EXPECT_EQ(MakeAbsolutePath("/x/./y/../z"), "/x/z");
  // The path need not exist, so the result cannot come from a lookup on disk.
  EXPECT_EQ(MakeAbsolutePath("not/there/at/all.txt"), cwd + "/not/there/at/all.txt");
}

TEST(PathHelpers, IsPathInsideContainerRefusesAbsolutePathsAndParentComponents) {
  // clang-format off
  const std::pair<const char*, bool> cases[] = {
      {"save.dat", true},           {"saves/slot1.dat", true},  {"", true},
      {"a/..b/c..", true},          {"...", true},              {"saves\\x.dat", true},
      {"/etc/passwd", false},       {"\\server\\x", false},     {"C:/x", false},
      {" \t/x", false},             {"..", false},              {"../x", false},
      {"a/../../x", false},         {"a\\..\\x", false},        {"a/..", false},
      {"a/ .. /x", false},          {"saves/*.tmp/..", false},
  };
  // clang-format on
  for (const auto& [path, inside] : cases) EXPECT_EQ(IsPathInsideContainer(path), inside) << path;
}

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(MatchWildcard, Table) {
  // A star runs to the first byte equal to the pattern byte after it and never tries a later one:
  // for "a*c" on "abcc" it stops at the first 'c', and the second is left over. Extra copies of
  // the last byte pass only when another literal stands between it and the star, so "*.lua" takes
  // "a.luaa" but "*a" refuses "xaa". A star does not cross a '/', though one closing the name is
  // accepted; '?' takes exactly one byte, even a '/'.
  const WildcardCase cases[] = {
      {"*", "abc", true},
      {"*", "abc/", true},
      {"*", "a/b", false},
      {"*", "", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abcd", false},
      {"*.lua", "a.lua", true},
      {"*.lua", "a.luaa", true},
      {"*.lua", "a/b.lua", false},
      {"*.lua", "a.lu", false},
      {"*a", "xa", true},
      {"*a", "xaa", false},
      {"a*c", "abxc", true},
      {"a*c", "abcc", false},
      {"a*c", "ac", true},
      {"*ab", "xabbb", true},  // after a star, the last byte may repeat to the end
      {"*ab", "xabc", false},
      {"abc", "abc", true},
      {"abc", "abd", false},
      {"abc", "ab", false},
      {"abc", "abcd", false},
      {"ABC", "abc", false},
      {"", "", true},
      {"", "a", false},
      {"**", "", true},
      {"a**", "a", true},
      {"a*", "abc", true},
      {"a*", "ab/c", false},
      {"a*", "ab/", true},
      {"scripts/*.lua", "scripts/menu.lua", true},
      {"scripts/*.lua", "scripts/sub/menu.lua", false},
      {"scripts/*", "other/menu.lua", false},
      {"*/*.png", "gfx/a.png", false},  // a '/' reached after a star ends the match
      {"?", "/", true},
      {"*?", "ab", false},  // no backtracking: the star's run ends at the first byte
      {"a?", "a", false},
  };
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.matches)
        << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
  }
}

}  // namespace
}  // namespace brio
