// The timer and system functions as a script sees them: the virtual clock, quitting, and the
// text and file dialogs answered by the test platform.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/engine.h"
#include "script_game.h"
#include "script_test_support.h"

namespace brio::testing {
namespace {

class TimerFunctionsTest : public ScriptGameTest {};

TEST_F(TimerFunctionsTest, TimeIsReadAtTheCallAndSystimeIsTheSystemClock) {
  platform.AdvanceClock(5000);  // the system started 5 s before the engine
  Start("");
  // No frame runs between this step and the queries, so a time remembered from a frame's start
  // would lack the 250 ms.
  platform.AdvanceClock(250);
  EXPECT_EQ(EvalLua("timer_time()"), "0.25");  // not the frame's start time
  EXPECT_EQ(EvalLua("timer_systime()"), "5.25");
}

// A frame's dt is held at 0.5 s, which is what the first 3 s gap shows. After the second gap
// timer_catchup drops the waiting time, and dt is just the frame's own 16 ms.
TEST_F(TimerFunctionsTest, CatchupHidesTheTimeOfALongOperation) {
  Start("function update(dt) note(string.format('%.3f', dt)) end");
  platform.AdvanceClock(3000);
  Frame();
  platform.AdvanceClock(3000);
  // The call has to come after the long operation and before the next frame; time that passes
  // after it would count again.
  RunLua("timer_catchup()");
  Frame();
  EXPECT_EQ(TakeNotes(), "0.500 0.016");
}

TEST_F(TimerFunctionsTest, ShownAndAveragedFrameRatesAreIntegersThatDifferWhileTheRateChanges) {
  Start("");
  EXPECT_EQ(EvalLua("timer_fps()"), "0");  // 1/60 before the first frame
  // 70 frames of 16 ms make 1.12 s, enough to pass the first one-second update of the shown rate.
  // 1000 / 16 is 62.5, cut to 62.
  for (int i = 0; i < 70; ++i) Frame(16);  // over a second at 62.5 frames per second
  EXPECT_EQ(EvalLua("timer_fps(true)"), "62");
  // These frames add only 0.16 s, too little for another update of the shown rate, while the
  // average already takes them in.
  for (int i = 0; i < 20; ++i) Frame(8);
  EXPECT_EQ(EvalLua("timer_fps(true)"), "62");  // shown once a second only
  // The last second: 20 frames of 8 ms and 53 of 16 ms, 73 frames in 1.008 s.
  EXPECT_EQ(EvalLua("timer_fps()"), "72");
  EXPECT_EQ(EvalLua("timer_fps(1)"), "72");  // only the boolean true asks for the shown rate
}

class SystemFunctionsTest : public ScriptGameTest {};

// A frame runs between the loss of focus and the query, so the test asks for the new state only
// once the engine has had a frame to take it in.
TEST_F(SystemFunctionsTest, AppActiveFollowsActivation) {
  Start("");
  EXPECT_EQ(EvalLua("app_active()"), "true");
  platform.Activate(false);
  Frame();
  EXPECT_EQ(EvalLua("app_active()"), "false");
}

// sys_exit lets the running update finish. That frame still returns true but skips render, and the
// next Frame returns false without calling update, so the notes end with a single update.
TEST_F(SystemFunctionsTest, ExitDuringUpdateSkipsThatFramesDrawingAndEndsTheLoop) {
  Start(
      "function update(dt) note('update') if quit then sys_exit() end end\n"
      "function render() note('render') end");
  Frame();
  RunLua("quit = true");
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(Frame());
  EXPECT_EQ(TakeNotes(), "update render update");
}

// A cancelled dialog gives nil and an empty answer gives an empty string, so a script can tell
// them apart. A number is accepted as the initial text, a table counts as none.
TEST_F(SystemFunctionsTest, InputTextDialog) {
  Start("function update(dt) note(kbd_down('space')) end");
  struct Case {
    std::string call;
    std::optional<std::string> answer;
    std::string initial_shown;
    std::string result;
  };
  // Longer than both limits: the initial text is cut to 251 characters before it is shown and the
  // answer to 255 before it is returned.
  const std::string long_text(300, 'w');
  const Case cases[] = {
      {"sys_input_text('abc')", "typed", "abc", "typed"},
      {"sys_input_text()", "", "", ""},
      {"sys_input_text(12)", std::nullopt, "12", "nil"},  // cancelled
      {"sys_input_text({})", "x", "", "x"},
      {"sys_input_text('" + long_text + "')", long_text, std::string(251, 'w'), std::string(255, 'w')},
  };
  for (const Case& c : cases) {
    platform.QueueInputTextAnswer(c.answer);
    // The parentheses make Lua cut the call to exactly one value, so a function that returned
    // nothing would still read as nil.
    EXPECT_EQ(EvalLua("(" + c.call + ")"), c.result) << c.call;
    ASSERT_FALSE(platform.input_text_requests().empty());
    const RecordedInputText& request = platform.input_text_requests().back();
    EXPECT_EQ(request.title, "Enter value");
    EXPECT_EQ(request.prompt, "Enter value:");
    EXPECT_EQ(request.initial, c.initial_shown) << c.call;
  }
}

// The key is pressed once and never released, yet it reads as up after the first dialog. Without
// the time being discarded, each 4 s wait would show as the 0.500 limit instead of 0.016.
TEST_F(SystemFunctionsTest, DialogsDiscardTheInputAndTheTimeSpentMeanwhile) {
  Start("function update(dt) note(kbd_down('space')) note(string.format('%.3f', dt)) end");
  platform.PressKey(' ');
  Frame();
  platform.AdvanceClock(4000);  // the user took a while to answer
  RunLua("sys_input_text()");
  Frame();
  platform.AdvanceClock(4000);
  RunLua("sys_open_file_dialog()");
  Frame();
  EXPECT_EQ(TakeNotes(), "true 0.016 false 0.016 false 0.016");
}

// The root ends in a slash, so a picked path is returned as what follows it: root + "new.sav"
// becomes "new.sav". Only a path outside the root brings up the error box; cancelling or picking
// the root itself gives a quiet nil.
TEST_F(SystemFunctionsTest, FileDialogsGivePathsInsideTheWorkingDirectory) {
  Start("");
  const std::string root = WorkingRoot();
  struct Case {
    const char* function;
    std::optional<std::string> answer;
    const char* result;
    bool error_box;
  };
  // The sibling row drops the slash and appends "2/x": for a root of /tmp/g/ that is /tmp/g2/x,
  // which would pass a prefix test made without the slash.
  const Case cases[] = {
      {"sys_open_file_dialog", root + "saves/slot1.sav", "saves/slot1.sav", false},
      {"sys_save_file_dialog", root + "new.sav", "new.sav", false},
      {"sys_open_file_dialog", root + "saves/ ", "saves", false},  // normalised
      {"sys_open_file_dialog", std::nullopt, "nil", false},
      {"sys_open_file_dialog", std::string("/elsewhere/file.txt"), "nil", true},
      {"sys_save_file_dialog", root.substr(0, root.size() - 1) + "2/x", "nil", true},  // a sibling
      {"sys_open_file_dialog", root, "nil", false},  // the directory itself names no file
  };
  for (const Case& c : cases) {
    // Message boxes pile up over the rows, so each row is judged by the growth of the list, not by
    // its size.
    size_t boxes_before = platform.message_boxes().size();
    platform.QueueFileAnswer(c.answer);
    EXPECT_EQ(EvalLua(std::string("(") + c.function + "())"), c.result)
        << c.function << " " << c.answer.value_or("none");
    ASSERT_FALSE(platform.file_requests().empty());
    const FileDialogRequest& request = platform.file_requests().back();
    bool save = std::string(c.function) == "sys_save_file_dialog";
    EXPECT_EQ(request.title, save ? "Save to file" : "Load file");
    EXPECT_EQ(request.save, save);
    EXPECT_EQ(request.initial_path, root);
    EXPECT_TRUE(request.patterns.empty());  // every file is shown
    // Checked with ASSERT because back() below must not be called on an empty list.
    ASSERT_EQ(platform.message_boxes().size(), boxes_before + (c.error_box ? 1 : 0));
    if (c.error_box) {
      EXPECT_EQ(platform.message_boxes().back().title, "Error");
      EXPECT_EQ(platform.message_boxes().back().text,
                "You must pick a file within current working directory.");
    }
  }
}

TEST_F(SystemFunctionsTest, FileDialogPrefixComparesLetterCase) {
  Start("");
  std::string root = WorkingRoot();
  std::string other_case = root;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 127 can be where char is signed.
  for (char& c : other_case) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A root without lower-case letters would come out unchanged, and the test would then pick a
  // path that really lies inside.
  ASSERT_NE(other_case, root);
  platform.QueueFileAnswer(other_case + "a.sav");
  EXPECT_EQ(EvalLua("(sys_open_file_dialog())"), "nil");
  EXPECT_EQ(platform.message_boxes().size(), 1u);
}

}  // namespace
}  // namespace brio::testing
