// log, print and msg, the console's line list they and the log feed, and the global values and
// tables of registration (dev_mode, brio) with the drawing statistics stored after render.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/brio_table_lua.h"
#include "app/console_lines.h"
#include "app/engine.h"
#include "script/script_state.h"
#include "script_game.h"
#include "script_test_support.h"

namespace brio::testing {
namespace {

// The console's lines as "kind:text" with | between them.
std::string ConsoleText() {
  // The separator goes in before each line after the first, and the kind is written as its enum
  // number, so two print lines a and b read "0:a|0:b".
  std::string text;
  for (const ConsoleLine& line : GetConsoleLines().Lines()) {
    if (!text.empty()) text += "|";
    text += std::to_string(static_cast<int>(line.kind)) + ":" + line.text;
  }
  return text;
}

// The console's line list is one object shared by the whole test program, so it is emptied before
// and after each test; otherwise lines of one test would turn up in the next one's expectations.
class DiagnosticsTest : public ScriptGameTest {
 protected:
  DiagnosticsTest() { GetConsoleLines().Clear(); }
  ~DiagnosticsTest() override { GetConsoleLines().Clear(); }
};

TEST_F(DiagnosticsTest, LogWritesTextAndNumbersLiterally) {
  Start("");
  // Start-up may log lines of its own, so the checks count from here rather than from zero.
  size_t before = reports.lines.size();
  // Six calls add two lines: only the string and the number are written, while nil, a table, a
  // boolean and no argument add nothing. The percent signs must come out unchanged, which fails if
  // the text is ever used as a format string.
  RunLua("log('100% %s %d') log(12.5) log(nil) log({}) log(true) log()");
  ASSERT_EQ(reports.lines.size(), before + 2);
  EXPECT_EQ(reports.lines[before], "100% %s %d\n");
  EXPECT_EQ(reports.lines[before + 1], "12.5\n");
}

TEST_F(DiagnosticsTest, PrintAddsConsoleLinesAndLogsNothing) {
  Start("");
  size_t logged = reports.lines.size();
  GetConsoleLines().Clear();
  // Text is split at line feeds and empty pieces are dropped, so 'a\n\nb' gives two lines and
  // 'x\n' one. A number prints as text, a second argument is ignored, and nil, a table or no
  // argument adds no line.
  RunLua("print('a\\n\\nb') print(nil) print() print({}) print(3, 'ignored') print('x\\n')");
  EXPECT_EQ(ConsoleText(), "0:a|0:b|0:3|0:x");
  EXPECT_EQ(reports.lines.size(), logged);
}

TEST_F(DiagnosticsTest, LongPrintedLinesAreKeptWholeUnlessALineFeedEndsThem) {
  Start("");
  GetConsoleLines().Clear();
  // The p line has no line feed and keeps its 300 characters; the q line is ended by one and is
  // cut to kConsoleLineLimit, with "end" following as a third line.
  RunLua("print(string.rep('p', 300)) print(string.rep('q', 300) .. '\\nend')");
  std::vector<ConsoleLine> lines = GetConsoleLines().Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text.size(), 300u);
  EXPECT_EQ(lines[1].text.size(), kConsoleLineLimit);
  EXPECT_EQ(lines[2].text, "end");
}

TEST_F(DiagnosticsTest, LoggedLinesReachTheConsoleAsLogLines) {
  // Works on a copy of the current sinks and replaces only the console one, so the other sinks
  // stay as they were.
  ReportSinks sinks = GetReportSinks();
  sinks.console = AddLogLineToConsole;
  SetReportSinks(sinks);
  Start("");
  // The sink is already active during Start, so whatever start-up logged is removed before the one
  // line under test.
  GetConsoleLines().Clear();
  RunLua("log(string.rep('l', 300))");
  std::vector<ConsoleLine> lines = GetConsoleLines().Lines();
  ASSERT_EQ(lines.size(), 1u);  // every log line ends with a line feed: cut at 199
  EXPECT_EQ(lines[0].kind, ConsoleLineKind::kLog);
  EXPECT_EQ(lines[0].text, std::string(kConsoleLineLimit, 'l'));
}

// The silenced ids live for the whole run (here: the test program), so each case has its own.
TEST_F(DiagnosticsTest, MessageBoxesAndSilencedIds) {
  Start("");
  struct Case {
    std::string call;
    std::vector<AbortRetryIgnore> answers;  // for the Abort/Retry/Ignore boxes it shows
    std::vector<std::string> titles;        // of the boxes the call shows, made twice in a row
  };
  using enum AbortRetryIgnore;
  // An id is rounded to the nearest whole number and capped at 2147483647. Ids of zero or below,
  // such as 0.4 rounded to 0, and values that are no number give a plain box each time. Ignore
  // silences its id, so the second call shows nothing; Retry does not, so both calls show a box.
  // 8.6 has to become 9, as 8 was silenced by the case before it.
  const Case cases[] = {
      {"msg('x')", {}, {"BRIO message", "BRIO message"}},
      {"msg('x', 0.4)", {}, {"BRIO message", "BRIO message"}},
      {"msg('x', {})", {}, {"BRIO message", "BRIO message"}},
      {"msg('x', -3)", {}, {"BRIO message", "BRIO message"}},
      {"msg('x', 7)", {kIgnore}, {"BRIO message [7]"}},
      {"msg('x', '8')", {kIgnore}, {"BRIO message [8]"}},
      {"msg('x', 8.6)", {kRetry, kRetry}, {"BRIO message [9]", "BRIO message [9]"}},
      {"msg('x', 1e300)", {kIgnore}, {"BRIO message [2147483647]"}},
  };
  for (const Case& c : cases) {
    // The platform keeps the boxes of earlier cases, so only those from this index on belong to
    // this case.
    size_t before = platform.message_boxes().size();
    // Answers are queued before the calls because a box takes its answer while msg is running.
    for (AbortRetryIgnore answer : c.answers) platform.QueueAbortRetryIgnoreAnswer(answer);
    RunLua(c.call);
    RunLua(c.call);
    std::vector<std::string> titles;
    for (size_t i = before; i < platform.message_boxes().size(); ++i) {
      const RecordedMessageBox& box = platform.message_boxes()[i];
      titles.push_back(box.title);
      EXPECT_EQ(box.text, "x");
      EXPECT_EQ(box.abort_retry_ignore, !c.answers.empty()) << c.call;
    }
    EXPECT_EQ(titles, c.titles) << c.call;
  }
}

TEST_F(DiagnosticsTest, MessageTextIsCutAtCharactersNotBytes) {
  Start("");
  RunLua("msg(string.rep('\\195\\169', 1100))");  // 1100 two-byte characters
  ASSERT_EQ(platform.message_boxes().size(), 1u);
  // The limit is 1023 characters, here 2046 bytes; a cut at 1023 bytes would split a two-byte
  // character.
  EXPECT_EQ(platform.message_boxes()[0].text.size(), 2 * 1023u);
  RunLua("msg() msg(nil, 0)");
  // Missing and nil text still show a box each, with empty text.
  ASSERT_EQ(platform.message_boxes().size(), 3u);
  EXPECT_EQ(platform.message_boxes()[2].text, "");
}

TEST_F(DiagnosticsTest, AbortClosesTheEngineAfterTheFrame) {
  // The script clears the abort flag before calling msg, so the box is asked for once only.
  Start(
      "function update(dt) note('update') if abort then abort = false msg('stop', 20) end end\n"
      "function render() note('render') end");
  platform.QueueAbortRetryIgnoreAnswer(AbortRetryIgnore::kAbort);
  RunLua("abort = true");
  // The Abort is answered inside update, yet this frame still renders and reports that the run
  // goes on; the next Frame returns false without calling update or render, so the notes hold one
  // of each.
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(Frame());
  EXPECT_EQ(TakeNotes(), "update render");
  RunLua("msg('stop', 20)");  // silenced by the Abort
  EXPECT_EQ(platform.message_boxes().size(), 1u);
}

TEST_F(DiagnosticsTest, AbortUnderConfirmExitAsksTheScriptAfterASystemClose) {
  Start("function exit() note('exit') end", "confirm_exit = true");
  // The first close request is put to the script's exit function, which leaves the engine running
  // but sets the close reason that the later Abort meets.
  platform.RequestClose(CloseCause::kSystemClose);
  EXPECT_TRUE(Frame());
  platform.QueueAbortRetryIgnoreAnswer(AbortRetryIgnore::kAbort);
  RunLua("msg('stop', 21)");
  EXPECT_TRUE(Frame());  // the close reason stays a system close: exit is asked again
  EXPECT_EQ(TakeNotes(), "exit exit");
}

class GlobalValuesTest : public ScriptGameTest {};

// The registration-time fields, as scripts read them from boot on.
std::string BrioFields() {
  // The two boolean values go through tostring because Lua cannot join a boolean with the ..
  // operator.
  return EvalLua(
      "brio.build_version .. '|' .. brio.build_date .. '|' .. brio.app_build .. '|' .. brio.app_date .. "
      "'|' .. brio.platform .. '|' .. brio.project_code .. '|' .. brio.language .. '|' .. "
      "brio.app_name .. '|' .. tostring(brio.retina_display) .. '|' .. tostring(dev_mode)");
}

TEST_F(GlobalValuesTest, BrioTableWithoutVersionFile) {
  Start("");
  // Without the files the build number is 0, the date is all zeros and the language is en; the
  // application name is the running test's name.
  EXPECT_EQ(BrioFields(),
            "3.X|Nov 14 2014|0|0000-00-00|linux|brio|en|BrioTableWithoutVersionFile|false|false");
}

TEST_F(GlobalValuesTest, BrioTableFromTheStartUpFiles) {
  // Both files have to exist before Start, which reads them. Their line feeds are not part of the
  // values.
  game.WriteFile("version.txt", "1234\n2014-11-14\n");
  game.WriteFile("language.txt", "de\n");
  // boot copies the build number into a global, which shows that the table was already filled when
  // boot ran.
  Start("function boot() seen_in_boot = brio.app_build end", "dev_mode = true product_code = \"game7\"");
  EXPECT_EQ(BrioFields(),
            "3.X|Nov 14 2014|1234|2014-11-14|linux|game7|de|BrioTableFromTheStartUpFiles|false|true");
  EXPECT_EQ(EvalLua("seen_in_boot"), "1234");
}

TEST_F(GlobalValuesTest, AScriptsChangesToTheBrioTableStay) {
  Start("function update(dt) brio.build_version = 'mine' end");
  Frame();
  Frame();
  EXPECT_EQ(EvalLua("brio.build_version"), "mine");
}

TEST_F(GlobalValuesTest, FrameStatisticsAreStoredInMegaUnits) {
  Start("");
  FrameStatistics statistics;
  statistics.allocated_textures = 3;
  // Sizes are divided by 2^20 while counts are stored as they are: 3 << 20 bytes reads as 3, and
  // an area of 1 << 19 reads as 0.5.
  statistics.allocated_texture_bytes = 3 << 20;
  statistics.drawn_polygons = 40;
  statistics.drawn_pixel_area = 1 << 19;
  statistics.draw_calls = 5;
  WriteFrameStatistics(GetScriptState(), statistics);
  EXPECT_EQ(EvalLua("brio.allocated_textures_count .. ' ' .. brio.allocated_textures_size .. ' ' .. "
                    "brio.drawn_polys_count .. ' ' .. brio.drawn_polys_size .. ' ' .. brio.drawn_call_count"),
            "3 3 40 0.5 5");
  RunLua("brio = 'gone'");
  WriteFrameStatistics(GetScriptState(), statistics);  // not a table: left alone
  EXPECT_EQ(EvalLua("brio"), "gone");
}

}  // namespace
}  // namespace brio::testing
