// The key-value store: syntax and tree building, typed reads, key order, the fatal messages with
// file name and line, the token length limit and deeply nested input.
#include "formats/bstore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace brio {
namespace {

using testing::CapturedReports;

// Parses short texts into a store and checks the resulting tree, the typed reads or the fatal
// report. Tree tests mostly flatten the store with Dump and compare strings, while error tests go
// through ExpectFatal, which parses under a fixed file name and matches the end of the report.
// Parse takes a pointer and a length, so the text may hold any bytes.
BStore ParseText(const std::string& text, const char* name = "test.cfg") {
  BStore store;
  store.Parse(text.data(), text.size(), name);
  return store;
}

// The tree as one line: scalars as key=text/kind, then groups as key{...} and lists as key[...].
std::string Dump(const BStore& store) {
  std::string out;
  auto separate = [&out] {
    if (!out.empty()) out += ' ';
  };
  // Scalars and groups are kept apart, so one key can appear in both loops, as k does in "k=1/3
  // k{y=2/3}".
  for (const auto& [key, value] : store.Values()) {
    separate();
    // In the expected trees kind 1 is a quoted value, 2 is a bare true or false, and 3 is any
    // other bare text, including numbers and True.
    out += key + "=" + value.text + "/" + std::to_string(static_cast<int>(value.kind));
  }
  for (const auto& [key, group] : store.Groups()) {
    separate();
    // An empty group prints as key{} and an empty list as key[], so the two stay distinct.
    out += key + (group->IsList() ? "[" : "{") + Dump(*group) + (group->IsList() ? "]" : "}");
  }
  return out;
}

struct ParseCase {
  const char* what;
  std::string text;
  std::string tree;
};

TEST(BStoreParse, BuildsTheTreeTheTextDescribes) {
  // Bytes that cannot be in a bare token merely separate: "path = c:/data next" gives the tokens
  // path, c, data, next, hence two pairs. List items of all kinds share one index, so in the
  // nested case the quoted brace is item 3, after a scalar, a group and a list. Where a value is
  // due, a closing brace is taken as text, so "g = { a } b = 1" leaves g open and b lands inside
  // it.
  const ParseCase cases[] = {
      {"equals signs", "a=1 b = 2", "a=1/3 b=2/3"},
      {"no equals signs", "a 1 b 2", "a=1/3 b=2/3"},
      {"escaped quote", R"(name = "x \" y")", R"(name=x " y/1)"},
      {"unquoted path splits", "path = c:/data next", "data=next/3 path=c/3"},
      {"kinds", R"(t = true f = false c = True q = "true" n = 12)",
       "c=True/3 f=false/2 n=12/3 q=true/1 t=true/2"},
      {"group replaced", "g = { } g = { x = 1 }", "g{x=1/3}"},
      {"value replaced", "v = 1 v = 2", "v=2/3"},
      {"scalar and group share a key", "k = 1 k = { y = 2 }", "k=1/3 k{y=2/3}"},
      {"ends inside open groups", "g = { a = 1 h = [ 2 3", "g{a=1/3 h[0=2/3 1=3/3]}"},
      {"ends inside a quoted value", "a = 1 b = \"unfinished { x", "a=1/3"},
      {"ends inside a quoted list item", "l = [ 1 \"open", "l[0=1/3]"},
      {"no comment syntax", "# a 1 // b 2", "a=1/3 b=2/3"},
      {"quote stripping", R"("" = 1 "k" = "" "x y" = z)", R"(""=1/3 k=/1 x y=z/3)"},
      {"quote inside a bare token ends it", R"(x = ab"cd)", R"(x=ab"/3)"},
      {"high bytes separate",
       "a\xC3\xA9"
       "b 1",
       "a=b/3"},
      {"quoted text is taken as it is", "t = \"a { ]\n\\d\"", "t=a { ]\n\\d/1"},
      // The escape's own quote is followed by a backslash taken as it is; the last quote then
      // opens a token that never closes.
      {"the byte after an escape is taken as it is", R"(l = [ "\"\"" ])", R"(l[0="\/1])"},
      {"nested items", R"(l = [ 1 { a = 2 } [ 3 ] "{" ] z = 4)", "z=4/3 l[0=1/3 3={/1 1{a=2/3} 2[0=3/3]]"},
      {"brackets need no spaces", R"(g={a=1}h=["x"y])", "g{a=1/3} h[0=x/1 1=y/3]"},
      {"a brace as a value is a scalar", "g = { a } b = 1", "g{a=}/3 b=1/3}"},
      {"empty text", "", ""},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(Dump(ParseText(c.text)), c.tree) << c.what;
}

TEST(BStoreParse, ListItemsAreKeyedByIndexInByteOrder) {
  // Eleven items get the keys 0 to 10. As text, "10" sorts between "1" and "2", so its item 15
  // comes third when iterating; code that needs list order must look items up by index.
  BStore store = ParseText("l = [ 5 6 7 8 9 10 11 12 13 14 15 ]");
  const BStore* list = store.FindGroup("l");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsList());
  std::vector<std::string> keys;
  std::vector<std::string> items;
  for (const auto& [key, value] : list->Values()) {
    keys.push_back(key);
    items.push_back(value.text);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"0", "1", "10", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(items, (std::vector<std::string>{"5", "6", "15", "7", "8", "9", "10", "11", "12", "13", "14"}));
  EXPECT_EQ(list->GetString("10", ""), "15");
}

TEST(BStoreParse, KeysAreOrderedByUnsignedBytes) {
  // The byte E9 is negative as a signed char and would then sort before B; compared unsigned it
  // comes after the letters.
  BStore store = ParseText("\"\xE9t\xE9\" = 1 B = 2 a = 3 ab = 4");
  std::vector<std::string> keys;
  for (const auto& [key, value] : store.Values()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "\xE9t\xE9"}));
}

TEST(BStoreParse, ASecondParseAddsToTheStore) {
  BStore store = ParseText("a = 1 g = { x = 1 }", "one.cfg");
  store.Parse("b = 2", 5, "two.cfg");
  EXPECT_EQ(Dump(store), "a=1/3 b=2/3 g{x=1/3}");
  // The store takes the name of the latest parse, while nested groups carry no name.
  EXPECT_EQ(store.name(), "two.cfg");
  EXPECT_EQ(store.FindGroup("g")->name(), "");
}

TEST(BStoreParse, TextNeedNotBeTerminated) {
  const char text[] = {'k', ' ', 'v'};
  BStore store;
  // The array has no terminating zero, so reading must stop at the given three bytes even in the
  // middle of a token.
  store.Parse(text, sizeof text, "bytes");
  EXPECT_EQ(Dump(store), "k=v/3");
}

TEST(BStoreParse, DeepNestingIsParsedAndFreed) {
  // Parsing or freeing with one call per level could exhaust the stack at this depth.
  const int depth = 200000;
  BStore store = ParseText("x = " + std::string(depth, '[') + " y = " + std::string(depth, '{'));
  const BStore* node = store.FindGroup("x");
  int levels = 0;
  while (node) {
    ++levels;
    // Each list is item 0 of the one around it. No bracket closes, so y is item 0 of the innermost
    // list; being a scalar, it is not found as a group and ends the walk at exactly 200000 levels.
    node = node->FindGroup("0");
  }
  EXPECT_EQ(levels, depth);
}

TEST(BStoreRead, TypedReads) {
  BStore store = ParseText(R"(b = true q = "true" c = True n = 1.5x w = abc i = " 42abc" )"
                           "g = { } l = [ ]");
  bool out = false;
  EXPECT_TRUE(store.GetBool("b", out));
  EXPECT_TRUE(out);
  EXPECT_TRUE(store.GetBool("q", out));
  EXPECT_TRUE(out);
  // The return value says whether the key exists, and out carries the value: True is present but
  // reads as false, since only lower-case true counts.
  EXPECT_TRUE(store.GetBool("c", out));
  EXPECT_FALSE(out);
  // Set to true so that the next read shows a missing key leaves out untouched.
  out = true;
  EXPECT_FALSE(store.GetBool("missing", out));
  EXPECT_TRUE(out);

  EXPECT_EQ(store.GetString("w", "d"), "abc");
  EXPECT_EQ(store.GetString("missing", "d"), "d");
  EXPECT_FLOAT_EQ(store.GetFloat("n", 7.5f), 1.5f);
  // The default serves missing keys only. Text without a leading number reads as 0, while "1.5x"
  // gives 1.5 and " 42abc" gives 42.
  EXPECT_FLOAT_EQ(store.GetFloat("w", 7.5f), 0.0f);
  EXPECT_FLOAT_EQ(store.GetFloat("missing", 7.5f), 7.5f);
  EXPECT_EQ(store.GetInt("i", 9), 42);
  EXPECT_EQ(store.GetInt("w", 9), 0);
  EXPECT_EQ(store.GetInt("missing", 9), 9);

  ASSERT_NE(store.FindValue("q"), nullptr);
  EXPECT_EQ(store.FindValue("q")->kind, BValueKind::kQuoted);
  // Each finder sees its own sort of entry and returns null for the other.
  EXPECT_EQ(store.FindValue("g"), nullptr);
  ASSERT_NE(store.FindGroup("g"), nullptr);
  EXPECT_FALSE(store.FindGroup("g")->IsList());
  ASSERT_NE(store.FindGroup("l"), nullptr);
  EXPECT_TRUE(store.FindGroup("l")->IsList());
  EXPECT_EQ(store.FindGroup("b"), nullptr);
}

// The parse must fail with exactly `message` in an "ERROR AT bstore" report.
void ExpectFatal(const std::string& text, const std::string& message) {
  CapturedReports captured;
  EXPECT_THROW(ParseText(text, "data/anim.txt"), ErrorException) << text;
  ASSERT_FALSE(captured.lines.empty()) << text;
  const std::string& report = captured.lines.back();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(report.rfind("ERROR AT bstore, LINE ", 0), 0u) << report;
  // The source line number before this tail is left unchecked, so edits to the parser do not break
  // the tests.
  const std::string tail = ":\n" + message + "\n";
  EXPECT_TRUE(report.size() > tail.size() && report.ends_with(tail)) << report;
}

struct FatalCase {
  std::string text;
  std::string message;
};

TEST(BStoreErrors, MisplacedBracketsNameFileAndLine) {
  const FatalCase cases[] = {
      {"x = { a = 1 ]", "Error parsing <data/anim.txt>, line 1: expected '}', got ']'"},
      {"l = [\n 1\n 2 }", "Error parsing <data/anim.txt>, line 3: expected ']', got '}'"},
      {"a = \"one\ntwo\"\ng = {\n]", "Error parsing <data/anim.txt>, line 4: expected '}', got ']'"},
      {"a = 1\r\n\r\n}", "Error parsing <data/anim.txt>, line 3: '}' closes no open group"},
      {"g = { }\n]", "Error parsing <data/anim.txt>, line 2: expected '}', got ']'"},
      {"g = { } }", "Error parsing <data/anim.txt>, line 1: '}' closes no open group"},
  };
  for (const FatalCase& c : cases) ExpectFatal(c.text, c.message);
}

TEST(BStoreErrors, TokensHoldAtMost1023Characters) {
  // The quotes count towards the limit although the stored value loses them: 1021 + 2 = 1023.
  const std::string quoted_1023 = "\"" + std::string(1021, 'q') + "\"";
  EXPECT_EQ(ParseText("k = " + quoted_1023).GetString("k", "").size(), 1021u);
  const std::string bare_1023(1023, 'b');
  EXPECT_EQ(ParseText(bare_1023 + " = 1").GetString(bare_1023, ""), "1");

  const std::string too_small = "Parsing error: token buffer too small";
  // One more character makes 1022 + 2 = 1024, which is fatal.
  ExpectFatal("k = \"" + std::string(1022, 'q') + "\"", too_small);
  ExpectFatal(std::string(1024, 'b') + " = 1", too_small);
  // An escaped quote is one character of the token.
  const std::string escaped_1023 = "\"" + std::string(1020, 'e') + "\\\"\"";
  // The source spans 1024 bytes, but the backslash is not counted: 1020 + 1 + 2 = 1023 still fits.
  EXPECT_EQ(ParseText("l = [ " + escaped_1023 + " ]").FindGroup("l")->GetString("0", ""),
            std::string(1020, 'e') + "\"");
  ExpectFatal("l = [ \"" + std::string(1021, 'e') + "\\\"\" ]", too_small);
}

}  // namespace
}  // namespace brio
