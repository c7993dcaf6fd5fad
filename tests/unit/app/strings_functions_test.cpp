// file_load_strings run by the engine over language directories, data and a pack: the format's
// edge cases in the named table, the indexing error for a global that is no table, fatal errors.
#include "app/strings_lua.h"

#include <gtest/gtest.h>

#include <string>

#include "archive_fixtures.h"
#include "script_game.h"
#include "script_test_support.h"

namespace brio::testing {
namespace {

using StringsLuaTest = ScriptGameTest;

// Each row gets its own file and its own global table, so entries cannot leak between rows. A lone
// word without an equals sign stores nothing, a repeated name keeps its last value, and text after
// the closing @@ is dropped.
TEST_F(StringsLuaTest, FormatCasesArriveInTheTable) {
  struct Case {
    const char* file;
    const char* entry;
    const char* value;  // nullptr: no such entry
  };
  const Case cases[] = {
      {"title = Hello World  \n", "title", "Hello World"},
      {"two = first\\nsecond\n", "two", "first\nsecond"},
      {"text = @@\na\nb@@ tail\n", "text", "\na\nb"},
      {"# comment\n\n  \t\nalone\nafter = 1\n", "alone", nullptr},
      {"# comment\n\n  \t\nalone\nafter = 1\n", "after", "1"},
      {"windows = value\r\nnext = 2\r\n", "windows", "value"},
      {"= the empty name\n", "", "the empty name"},
      {"utf8 = h\xC3\xA9llo\n", "utf8", "h\xC3\xA9llo"},
      {"same = first\nsame = second\n", "same", "second"},
  };
  std::string script;
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string name = "case" + std::to_string(i + 1);
    game.WriteFile("data/" + name + ".txt", cases[i].file);
    // For the first row this adds: case1 = {} file_load_strings('case1', 'case1.txt'). The table
    // has to exist before the call, because the function takes the name of a global and stores
    // into what it finds there.
    script += name + " = {} file_load_strings('" + name + "', '" + name + ".txt')\n";
  }
  // The script runs inside Start, so every file must be on disk by now. A fatal failure in a
  // helper returns only from that helper; the macro makes it end this test too.
  ASSERT_NO_FATAL_FAILURE(Start(script));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // The name goes in as a quoted key, not after a dot, so the row with the empty name can be
    // asked for as well: case7[''].
    std::string lookup = "case" + std::to_string(i + 1) + "['" + c.entry + "']";
    EXPECT_EQ(EvalLua(lookup), c.value ? c.value : "nil") << c.file;
  }
}

// menu.txt lies in both lang/de and data, extra.txt only in data and credits.txt only in the pack,
// so each load shows which container answered.
TEST_F(StringsLuaTest, LanguageContainersComeFirstAndLaterFilesOverwrite) {
  game.WriteFile("language.txt", "de\n");
  game.WriteFile("lang/de/menu.txt", "title = Titel\n");
  game.WriteFile("data/menu.txt", "title = Title\nquit = Quit\n");
  game.WriteFile("data/extra.txt", "title = Extra\nhelp = Hilfe\n");
  game.WriteFile("pack_source/credits.txt", "credits = @@Alle\r\nLeute@@\n");
  ASSERT_TRUE(RunTool(game.path(), BRIO_PACK_TOOL, {"build", "pack_source", "lang_en.pck"}));
  // The __newindex handler raises an error if a new entry is stored through the metatable, so the
  // script gets to its end only when entries are set raw. first_title is saved between the loads
  // because extra.txt overwrites title, and kept shows that loading adds to the table without
  // emptying it.
  ASSERT_NO_FATAL_FAILURE(Start(R"(
    T = {kept = "kept"}
    setmetatable(T, {__newindex = function() error("entries are stored plainly") end})
    file_load_strings("T", "menu.txt")
    first_title = T.title
    file_load_strings("T", "extra.txt")
    file_load_strings("T", "credits.txt")
  )"));
  EXPECT_EQ(EvalLua("first_title"), "Titel");
  EXPECT_EQ(EvalLua("T.quit"), "nil");  // only the frontmost file of that name is read
  EXPECT_EQ(EvalLua("T.title"), "Extra");
  EXPECT_EQ(EvalLua("T.help"), "Hilfe");
  EXPECT_EQ(EvalLua("T.kept"), "kept");
  EXPECT_EQ(EvalLua("T.credits"), "Alle\nLeute");
}

// The error belongs to storing an entry, not to looking up the global: the same missing table
// passes with empty.txt, which has no entries.
TEST_F(StringsLuaTest, AGlobalThatIsNoTableGetsTheIndexingError) {
  game.WriteFile("data/menu.txt", "title = Title\n");
  game.WriteFile("data/empty.txt", "# nothing to store\n");
  // pcall turns each error into a false result and a message, so the script runs on and all four
  // outcomes can be read afterwards.
  ASSERT_NO_FATAL_FAILURE(Start(R"(
    ok, message = pcall(file_load_strings, "Missing", "menu.txt")
    number = 5
    number_ok = pcall(file_load_strings, "number", "menu.txt")
    nothing_stored_ok = pcall(file_load_strings, "Missing", "empty.txt")
    bad_argument_ok, bad_argument = pcall(file_load_strings, {}, "menu.txt")
  )"));
  EXPECT_EQ(EvalLua("ok"), "false");
  EXPECT_NE(EvalLua("message").find("attempt to index"), std::string::npos) << EvalLua("message");
  EXPECT_EQ(EvalLua("number_ok"), "false");
  EXPECT_EQ(EvalLua("nothing_stored_ok"), "true");
  EXPECT_EQ(EvalLua("bad_argument"),
            "Wrong argument for function\nargument 1 of file_load_strings: a string expected, got a table");
}

using StringsLuaDeathTest = StringsLuaTest;

TEST_F(StringsLuaDeathTest, MissingFilesAndMalformedLinesAreFatal) {
  game.WriteFile("data/bad.txt", "good = 1\nbad line!\n");
  const std::pair<const char*, const char*> cases[] = {
      {"file_load_strings('T', 'none.txt')", "Storage: LoadFile - file not found: none.txt"},
      {"file_load_strings('T', 'bad.txt')", "Error processing file <bad.txt>\n Line 2: bad line!"},
  };
  for (const auto& [call, message] : cases) {
    // The call runs in a child process, which must end with exit code 3 and print text matching
    // the message as a regular expression. The test's own process never starts the engine, so the
    // next row begins from the same state.
    EXPECT_EXIT(Start(std::string("T = {} ") + call), ::testing::ExitedWithCode(3), message) << call;
  }
}

}  // namespace
}  // namespace brio::testing
