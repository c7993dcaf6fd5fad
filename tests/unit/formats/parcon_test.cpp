// The parcon reader over real files in a directory container: tokens, lists and their names,
// comments, quoting, line ends, unbalanced brackets, the include stack and deep nesting; then the
// cursor's typed reads and the fatal data error naming file, value and list.
#include "formats/parcon.h"

#include <gtest/gtest.h>

#include <string>

#include "storage/storage.h"
#include "test_support.h"

namespace brio {
namespace {

using testing::CapturedReports;
using testing::TempDir;

// The tree as one line: strings as their text ("-" when absent), lists in brackets.
std::string Dump(const ParconList& list) {
  std::string out;
  for (const ParconItem& item : list.items) {
    // The test looks at the text built so far, not at the index: an empty string as first item
    // therefore gets no space after it.
    if (!out.empty()) out += ' ';
    if (item.kind == ParconItemKind::kList) {
      // Recurses once per nesting level, so only shallow trees may be passed in.
      out += "(" + Dump(*item.list) + ")";
    } else {
      out += item.text ? *item.text : "-";
    }
  }
  return out;
}

// Gives each test its own storage over a fresh data directory. Files written there are opened by
// their bare name.
class ParconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // XDG_DATA_HOME is the base directory for a user's data files. It is set before storage
    // starts, so that nothing the tests do there touches the real home directory.
    setenv("XDG_DATA_HOME", (user / "").c_str(), 1);
    InitStorage();
    ASSERT_TRUE(GetStorage().AddDirectoryStorage(data.path()));
  }
  // Runs before the fixture's members are destroyed, so storage closes while both temporary
  // directories still exist.
  void TearDown() override { ShutdownStorage(); }

  // Writes the file and returns its tree as Dump shows it.
  std::string ParseFile(const std::string& text) {
    data.WriteFile("case.par", text);
    ParconReader reader;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not compile
    // in a function that returns a string.
    EXPECT_TRUE(reader.Open("case.par"));
    // The tree is turned into a string here because the reader is local and ends with this call.
    return Dump(reader.ParseRoot());
  }

  TempDir user, data;
};

struct ParseCase {
  const char* what;
  std::string text;
  std::string tree;
};

// The first item of a list is its name slot. A "[" list has an absent name there, shown as "-",
// while "()" has no items at all. Brackets need not match in kind: in "(a [1) 2]" the ")" closes
// the "[" list, 2 goes to a, and "]" closes a.
TEST_F(ParconTest, BuildsTheTreeTheTextDescribes) {
  // The row with a NUL gives its length, 5, since a string built from a plain literal would end at
  // the first NUL.
  const ParseCase cases[] = {
      {"empty file", "", "__root__"},
      {"brackets end words", "(a b)(c)", "__root__ (a b) (c)"},
      {"unnamed lists", "(alpha [0 0] [0.2 1])", "__root__ (alpha (- 0 0) (- 0.2 1))"},
      {"comment after a space", "x # y\nz", "__root__ x z"},
      {"hash inside a word", "x#y", "__root__ x#y"},
      {"comment line", "#a comment line\n(particle_limit 200)", "__root__ (particle_limit 200)"},
      {"quote inside a word", "ab\"c d", "__root__ ab\"c d"},
      {"quoted with escaped quote", R"((name "a \" b"))", R"(__root__ (name a " b))"},
      {"quoted keeps brackets and hashes", R"(("x (y) #z"))", "__root__ (x (y) #z)"},
      {"lone backslash stays", R"("a\b" "c\")", R"(__root__ a\b c")"},
      {"unterminated quote ends at line end", "\"open (x\ny", "__root__ open (x y"},
      {"quoted bracket is a string", R"x(("(" ")"))x", "__root__ (( ))"},
      {"empty quoted string", R"((s ""))", "__root__ (s )"},
      {"end of input closes open lists", "(a [1 2", "__root__ (a (- 1 2))"},
      {"stray closer ends the root", "(a 1) ] (b 2)", "__root__ (a 1)"},
      {"either bracket closes", "(a [1) 2]", "__root__ (a (- 1) 2)"},
      {"empty named list", "() x", "__root__ () x"},
      {"list as a name", "((a) b)", "__root__ ((a) b)"},
      {"CR LF line ends", "(a 1)\r\n# c\r\n(b \"q\r\n", "__root__ (a 1) (b q)"},
      {"carriage return ends the line", "a\rb\nc", "__root__ a c"},
      {"tabs and vertical space", "\ta\v\fb", "__root__ a b"},
      {"NUL ends the line", std::string("a\0b\nc", 5), "__root__ a c"},
      {"no final line feed", "(a 1)", "__root__ (a 1)"},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(ParseFile(c.text), c.tree) << c.what;
}

TEST_F(ParconTest, CutsLongLinesAndNestsDeeplyWithoutRecursion) {
  std::string long_line(9000, 'a');
  // The 1000 characters past the limit are dropped, not carried over as a second word.
  EXPECT_EQ(ParseFile(long_line + "\nnext"), "__root__ " + std::string(8000, 'a') + " next");

  const int depth = 200000;
  std::string nested;
  // Each bracket gets its own line, because a single line would be cut after 8000 characters and
  // the depth never reached.
  for (int i = 0; i < depth; ++i) nested += "[\n";
  data.WriteFile("deep.par", nested + "x");
  ParconReader reader;
  ASSERT_TRUE(reader.Open("deep.par"));
  const ParconList* list = &reader.ParseRoot();
  int levels = 0;
  // Each outer level holds two items, the absent name and the next list. The innermost holds a
  // name slot and the string x, which ends the loop after one step per bracket. A loop is used
  // because Dump would need 200000 nested calls.
  while (list->items.size() == 2 && list->items[1].kind == ParconItemKind::kList) {
    list = list->items[1].list;
    ++levels;
  }
  EXPECT_EQ(levels, depth);
  EXPECT_EQ(Dump(*list), "- x");
}

TEST_F(ParconTest, ReadsIncludedFilesFirstAndGoesOnBelowThem) {
  // The last file opened is read first. Here inner is closed but outer is not, so outer stays open
  // until the input ends.
  data.WriteFile("outer.par", "(outer 1 (inner\n2)");
  data.WriteFile("included.par", "(first 3) [4");
  ParconReader reader;
  ASSERT_TRUE(reader.Open("outer.par"));
  ASSERT_TRUE(reader.Open("included.par"));
  // The unnamed list left open by the included file goes on in the file below.
  EXPECT_EQ(Dump(reader.ParseRoot()), "__root__ (first 3) (- 4 (outer 1 (inner 2)))");
}

TEST_F(ParconTest, ItemsRecordTheirFile) {
  data.WriteFile("outer.par", "tail");
  data.WriteFile("included.par", "(x y");
  ParconReader reader;
  ASSERT_TRUE(reader.Open("outer.par"));
  ASSERT_TRUE(reader.Open("included.par"));
  const ParconList& root = reader.ParseRoot();
  // The list is left open by the included file, so its items are x, y and then tail from the file
  // below. Index 0 is the name.
  const ParconList& x = *root.items[1].list;
  EXPECT_EQ(*x.items[1].file, "included.par");
  EXPECT_EQ(*x.items[2].file, "outer.par");  // read after the included file ended
}

TEST_F(ParconTest, MissingFilesAreNotErrorsButASeventhOpenFileIs) {
  data.WriteFile("a.par", "a");
  CapturedReports captured;
  ParconReader reader;
  EXPECT_FALSE(reader.Open("missing.par"));
  // A missing file is told by the return value alone, without a report, so a caller can try
  // another one.
  EXPECT_TRUE(captured.lines.empty());
  // Six files fit: a first one and five nested includes, which is the depth the message names.
  for (int i = 0; i < ParconReader::kMaxOpenFiles; ++i) ASSERT_TRUE(reader.Open("a.par"));
  EXPECT_THROW(reader.Open("a.par"), ErrorException);
  EXPECT_TRUE(captured.Contains("Parcon Error: Maximum allowed depth for file includes is 5!"));
  // The refused seventh open leaves the stack usable. The end of a file also ends a word, or the
  // six would join into one.
  EXPECT_EQ(Dump(reader.ParseRoot()), "__root__ a a a a a a");
}

// Keeps the reader as a member, so that the lists Parse returns by reference outlive the call and
// cursors can walk them.
class ParconCursorTest : public ParconTest {
 protected:
  const ParconList& Parse(const std::string& text) {
    data.WriteFile("data.par", text);
    EXPECT_TRUE(reader.Open("data.par"));
    return reader.ParseRoot();
  }
  ParconReader reader;
};

TEST_F(ParconCursorTest, ReadsTypedValuesInOrder) {
  const ParconList& root = Parse("(Entry 2.5 7x abc [1] \" 12\" -3.5e1)");
  ParconCursor top(root);
  // A new cursor stands on the name item, so one step is needed to reach the first real item, here
  // the Entry list.
  ASSERT_TRUE(top.Advance());
  ASSERT_NE(top.CurrentList(), nullptr);
  EXPECT_EQ(top.CurrentString(), nullptr);
  ParconCursor entry(*top.CurrentList());
  EXPECT_EQ(*entry.ListName(), "Entry");
  // Names compare without regard to case but over their full length.
  EXPECT_TRUE(entry.ListNameIs("entry"));
  EXPECT_FALSE(entry.ListNameIs("entr"));
  // Only looks ahead: the 2.5 it saw is still there for the next read.
  EXPECT_TRUE(entry.HasNextString());
  // The fallback 9 differs from any number in the text, so a fallback can be told from a value
  // that was read.
  EXPECT_FLOAT_EQ(entry.NextFloat(9), 2.5f);
  EXPECT_EQ(entry.NextInt(), 7);
  EXPECT_FLOAT_EQ(entry.NextFloat(9), 0.0f);  // a word without a number
  EXPECT_FALSE(entry.HasNextString());
  EXPECT_FLOAT_EQ(entry.NextFloat(9), 9.0f);  // a list gives the fallback
  EXPECT_EQ(entry.NextInt(), 12);             // leading white space skipped
  EXPECT_EQ(*entry.NextString(), "-3.5e1");
  EXPECT_FALSE(entry.Advance());
  EXPECT_FALSE(entry.HasNextString());
  EXPECT_EQ(*entry.CurrentString(), "-3.5e1");  // a failed Advance stays

  ParconCursor again(*top.CurrentList());
  // Three steps lead past 2.5 and 7x to abc, so the next read meets the list [1].
  for (int i = 0; i < 3; ++i) again.Advance();
  EXPECT_EQ(again.NextInt(), 0);  // a list gives 0
  // The failed number read has still moved the cursor, which now stands on the list.
  EXPECT_NE(again.CurrentList(), nullptr);
  ParconCursor third(*top.CurrentList());
  for (int i = 0; i < 3; ++i) third.Advance();
  EXPECT_EQ(third.NextString(), nullptr);  // a list has no text
}

TEST_F(ParconCursorTest, ReadingPastTheEndIsFatalAndNamesTheList) {
  struct PastEndCase {
    const char* what;
    std::string text;
    std::string message;
  };
  const PastEndCase cases[] = {
      {"named list", "(limit 5)",
       "Parcon Error: More data expected! Last read:\n\nFile: data.par\nValue: 5\nList name: limit"},
      {"unnamed list", "[5]",
       "Parcon Error: More data expected! Last read:\n\nFile: data.par\nValue: 5\nList name: bez nazwy"},
      {"list at the cursor", "(sub [x])",
       "Parcon Error: More data expected! Last read:\n\nFile: data.par\nValue: (null)\nList name: sub"},
      {"empty list", "()",
       "Parcon Error: More data expected! Last read:\n\nFile: data.par\nValue: (null)\nList name: bez nazwy"},
  };
  for (const PastEndCase& c : cases) {
    // A new reader for each case, as data.par is rewritten with other text.
    ParconReader own;
    data.WriteFile("data.par", c.text);
    ASSERT_TRUE(own.Open("data.par"));
    ParconCursor top(own.ParseRoot());
    ASSERT_TRUE(top.Advance());
    ParconCursor cursor(*top.CurrentList());
    // Puts the cursor on the last item, one step at most. HasNextString is false before the list
    // in "(sub [x])", so the size is checked as well. "()" has no items and gets no step.
    if (cursor.HasNextString() || cursor.list().items.size() > 1) cursor.Advance();
    // Capturing starts just before the failing read, so the report found must come from it.
    CapturedReports captured;
    EXPECT_THROW(cursor.NextFloat(0), ErrorException) << c.what;
    EXPECT_TRUE(captured.Contains(c.message)) << c.what << "\n" << captured.Log();
  }
}

TEST_F(ParconCursorTest, EveryReadChecksTheEnd) {
  const ParconList& root = Parse("");
  CapturedReports captured;
  // One cursor per kind of read, each still on the root's name, the sole item of an empty file.
  ParconCursor a(root), b(root), c(root);
  EXPECT_THROW(a.NextString(), ErrorException);
  EXPECT_THROW(b.NextInt(), ErrorException);
  EXPECT_THROW(c.NextFloat(1), ErrorException);
  EXPECT_TRUE(captured.Contains("Value: __root__\nList name: __root__"));
}

}  // namespace
}  // namespace brio
