// The strings loader: entry shapes, single-line and "@@" values, Windows line ends, zero bytes,
// fatal messages with file name and line, the size limits, and the line source.
#include "formats/strings_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/text_strings_source.h"
#include "test_support.h"

namespace brio {
namespace {

using testing::CapturedReports;

// Feeds strings text from memory to the loader and compares the resulting table, or the report of
// a fatal error. Load is the common path: it wraps the text in a source, fills a new table and
// returns it. ExpectFatal goes through Load too and checks the exception and the last captured
// report. Tests that need the entry count, a shared table or the calls made on the source use
// LoadStrings directly.
const char kFile[] = "lang/strings.txt";

StringsTable Load(const std::string& text) {
  TextStringsSource source(text);
  StringsTable table;
  // The count is dropped here. A format error leaves as an exception, which ExpectFatal relies on.
  LoadStrings(source, kFile, table);
  return table;
}

struct StringsCase {
  const char* what;
  std::string text;
  StringsTable entries;
};

// In a single-line value "\n" is turned into a line feed before trimming, so a trailing one is
// lost: "a\n" gives "a". Between "@@" marks nothing is trimmed or replaced, and text behind the
// closing mark is ignored. A carriage return hides the rest of its line, even a mark: "@@a\rb@@"
// stays open and goes on with the next line.
TEST(LoadStrings, ReadsEntriesAsTheFormatDescribes) {
  // The zero-byte row needs its length, 25, to get past the first zero. Its second line shrinks to
  // a lone name and is skipped, so the junk behind it raises no error.
  const StringsCase cases[] = {
      {"trailing blanks trimmed", "title = Hello World  ", {{"title", "Hello World"}}},
      {"line feed escape", "two = first\\nsecond", {{"two", "first\nsecond"}}},
      {"trailing escape trimmed", "t = a\\n", {{"t", "a"}}},
      {"no other escape", "p = a\\tb\\", {{"p", "a\\tb\\"}}},
      {"multi-line value", "text = @@\na\nb@@ tail", {{"text", "\na\nb"}}},
      {"multi-line on one line", "x = @@abc@@ rest", {{"x", "abc"}}},
      {"multi-line keeps blanks and escapes", "m = @@ x\\n  \n@@", {{"m", " x\\n  \n"}}},
      {"multi-line at end of file", "m = @@one\ntwo", {{"m", "one\ntwo\n"}}},
      {"carriage return ends a multi-line part", "m = @@a\rb@@\nc@@", {{"m", "a\nc"}}},
      {"skipped lines", "# comment\n\n   \t\nalone  \n  # indented\nkey = v", {{"key", "v"}}},
      {"empty name", "=empty name", {{"", "empty name"}}},
      {"empty value", "k =   ", {{"k", ""}}},
      {"blanks around the equals sign are optional", "a=1\nb\t=\t2", {{"a", "1"}, {"b", "2"}}},
      {"later entry wins", "k = 1\nk = 2", {{"k", "2"}}},
      {"windows line ends",
       "a = one\r\nb = two \r\n\r\nc\r\nm = @@x\r\ny@@\r\n",
       {{"a", "one"}, {"b", "two"}, {"m", "x\ny"}}},
      {"a carriage return ends a single-line value", "a = one\rtwo", {{"a", "one"}}},
      {"zero bytes end the line", std::string("a = x\0y\nname\0 junk!\nb = z", 25), {{"a", "x"}, {"b", "z"}}},
      {"bytes pass through", "t = h\xC3\xA9llo", {{"t", "h\xC3\xA9llo"}}},
      {"empty file", "", {}},
  };
  for (const StringsCase& c : cases) EXPECT_EQ(Load(c.text), c.entries) << c.what;
}

TEST(LoadStrings, CountsEveryStoredEntry) {
  TextStringsSource source("a = 1\n# c\nb = 2\nb = 3\nalone\n");
  StringsTable table;
  // The replaced b counts twice, though the table ends with two entries. The comment and the lone
  // name add nothing.
  EXPECT_EQ(LoadStrings(source, kFile, table), 3);
}

TEST(LoadStrings, ASecondFileOverwritesSameNamedEntries) {
  StringsTable table;
  TextStringsSource first("a = 1\nb = 2");
  TextStringsSource second("b = two\nc = three");
  // Loading adds to the table without clearing it, so the order of the calls decides which b
  // stays.
  LoadStrings(first, "first.txt", table);
  LoadStrings(second, "second.txt", table);
  EXPECT_EQ(table, (StringsTable{{"a", "1"}, {"b", "two"}, {"c", "three"}}));
}

// Records what the loader asks of its source.
class RecordingSource : public TextStringsSource {
 public:
  RecordingSource(std::string text, bool opens) : TextStringsSource(std::move(text)), opens_(opens) {}
  bool Open(const std::string& name) override {
    opened = name;
    // The name is recorded before this test, so a refused open is seen as well.
    return opens_ && TextStringsSource::Open(name);
  }
  void Close() override { ++closes; }
  std::string opened;
  int closes = 0;

 private:
  bool opens_;
};

TEST(LoadStrings, OpensByNameAndClosesAfterwards) {
  RecordingSource source("a = 1", true);
  StringsTable table;
  EXPECT_EQ(LoadStrings(source, kFile, table), 1);
  EXPECT_EQ(source.opened, kFile);
  EXPECT_EQ(source.closes, 1);
}

TEST(LoadStrings, ASourceThatCannotOpenGivesMinusOne) {
  RecordingSource source("a = 1", false);
  StringsTable table;
  EXPECT_EQ(LoadStrings(source, kFile, table), -1);
  EXPECT_TRUE(table.empty());
  // A source that never opened must not be closed.
  EXPECT_EQ(source.closes, 0);
}

// Loading must fail with an "ERROR AT stringsloader" report ending in "Line <line>: <what>".
void ExpectFatal(const std::string& text, int line, const std::string& what) {
  // Must exist before Load runs, or the report would be missed.
  CapturedReports captured;
  EXPECT_THROW(Load(text), ErrorException) << text.substr(0, 80);
  // Stops here on an empty list, since back() below would be undefined.
  ASSERT_FALSE(captured.lines.empty());
  const std::string& report = captured.lines.back();
  // Finding the text at position 0 means the report starts with it. The source line that follows
  // is not compared, so the loader can be edited without breaking this test.
  EXPECT_EQ(report.rfind("ERROR AT stringsloader, LINE ", 0), 0u) << report;
  const std::string tail =
      ":\nError processing file <lang/strings.txt>\n Line " + std::to_string(line) + ": " + what + "\n";
  EXPECT_TRUE(report.ends_with(tail)) << report.substr(0, 200);
}

TEST(LoadStringsErrors, MalformedLinesNameFileLineAndText) {
  ExpectFatal("good = 1\nbad line!\n", 2, "bad line!");
  ExpectFatal("  name : value", 1, "  name : value");
  // Lines inside a multi-line value count too, which makes the bad line number 4.
  ExpectFatal("m = @@\nx\n@@\nbad!", 4, "bad!");
  // The line is reported as read, with its carriage return; above, the leading blanks stay as
  // well.
  ExpectFatal("a = 1\r\nbad line!\r\n", 2, "bad line!\r");
}

TEST(LoadStringsErrors, NamesHoldAtMost1023Characters) {
  const std::string name_1023(1023, 'n');
  EXPECT_EQ(Load(name_1023 + " = v").count(name_1023), 1u);
  ExpectFatal("ok = 1\n" + std::string(1024, 'n') + " = v", 2, "name longer than 1023 characters");
}

TEST(LoadStringsErrors, LinesHoldAtMost16383Bytes) {
  // "k = " takes 4 bytes, and 4 + 16379 = 16383 just fits.
  EXPECT_EQ(Load("k = " + std::string(16379, 'x'))["k"].size(), 16379u);
  ExpectFatal("k = " + std::string(16380, 'x'), 1, "line longer than 16383 bytes");
}

TEST(LoadStringsErrors, ValuesHoldAtMost16383Characters) {
  // "\n" + 8000 characters + "\n" + the rest: the line feeds count.
  const std::string start = "m = @@\n" + std::string(8000, 'a') + "\n";
  EXPECT_EQ(Load(start + std::string(8381, 'b') + "@@")["m"].size(), 16383u);
  ExpectFatal(start + std::string(8382, 'b') + "@@", 3, "value longer than 16383 characters");
}

TEST(TextStringsSource, SplitsAtLineFeedsOnly) {
  TextStringsSource source("a\r\n\nb");
  ASSERT_TRUE(source.Open("any"));
  std::vector<std::string> lines;
  std::string line;
  while (source.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a\r", "", "b"}));
  // Opening again goes back to the first line.
  ASSERT_TRUE(source.Open("any"));
  ASSERT_TRUE(source.ReadLine(line));
  EXPECT_EQ(line, "a\r");

  TextStringsSource ends_with_line_feed("x\n");
  ASSERT_TRUE(ends_with_line_feed.ReadLine(line));
  EXPECT_EQ(line, "x");
  // A final line feed ends the last line and does not start another, empty one.
  EXPECT_FALSE(ends_with_line_feed.ReadLine(line));
  TextStringsSource empty("");
  EXPECT_FALSE(empty.ReadLine(line));
}

}  // namespace
}  // namespace brio
