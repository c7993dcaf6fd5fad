// The input functions and the mouse table as a script sees them, frame by frame, with scripted
// keys and mouse events on the test platform.
#include <gtest/gtest.h>

#include <regex>

#include "script_game.h"
#include "script_test_support.h"

namespace brio::testing {
namespace {

// Drives a small Lua game through the engine and compares what its update function noted with the
// expected text. A test queues keys, characters or mouse events on the test platform, or runs Lua
// that changes input state, and Frame() then delivers the waiting events and runs update.
// TakeNotes() joins the notes with spaces and empties the list, so one expected string reads as a
// timeline with one entry per note call. An event has to be queued before the Frame() that should
// show it. The key constants are the codes that scripts know as "space" and "shift".
constexpr int kSpace = 32;
constexpr int kShift = 16;

// Gives every state one character, so combined flags keep fixed positions; nil and false both read
// as "-".
constexpr const char* kFlags = R"lua(
function flag(value, letter) return value and letter or "-" end
)lua";

// Position and the left button: "x,y CDU" (click, down, up).
constexpr const char* kMouseText = R"lua(
function mouse_text()
  return mouse.x .. "," .. mouse.y .. " " .. flag(mouse.left_click, "C") ..
         flag(mouse.left_down, "D") .. flag(mouse.left_up, "U")
end
)lua";

class InputFunctionsTest : public ScriptGameTest {
 protected:
  // The expression is pasted inside note(...), which keeps one value, so several observations must
  // be concatenated into one string.
  void StartNoting(const std::string& expression) {
    Start(std::string(kFlags) + kMouseText + "function update(dt) note(" + expression + ") end");
  }
};

TEST_F(InputFunctionsTest, StruckRepeatAndDownAcrossFrames) {
  StartNoting(R"(flag(kbd_struck("space"), "S") .. flag(kbd_repeat("space"), "R") ..
                 flag(kbd_down("space"), "D"))");
  // One press is struck, repeated and down in its first frame, but only down in the next. Later
  // repeat events raise the repeat flag alone, never struck again.
  platform.PressKey(kSpace);
  Frame();
  Frame();
  platform.RepeatKey(kSpace);
  Frame();
  platform.RepeatKey(kSpace);
  Frame();
  platform.ReleaseKey(kSpace);
  Frame();
  EXPECT_EQ(TakeNotes(), "SRD --D -RD -RD ---");
}

TEST_F(InputFunctionsTest, KeyNames) {
  // Without an update function of its own the script notes nothing; the cases query the key state
  // directly after the frame, while the three keys are still held.
  Start(kFlags);
  platform.PressKey('A');
  platform.PressKey('5');
  platform.PressKey(kShift);
  Frame();
  struct Case {
    const char* call;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {"kbd_down('a')", "true"},      {"kbd_down('A')", "true"},
      {"kbd_down('shift')", "true"},  {"kbd_down('Shift')", "false"},  // names are case-sensitive
      {"kbd_down('nokey')", "false"}, {"kbd_down('')", "false"},
      {"kbd_down()", "false"},        {"kbd_down(5)", "true"},  // a number stands for its text
      {"kbd_down(65)", "false"},      {"kbd_struck({})", "false"},
      {"kbd_repeat('a')", "true"},    {"kbd_struck('space')", "false"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(EvalLua(c.call), c.expected) << c.call;
}

// In developer mode a name that is no key's is warned about once for each line that uses it.
TEST_F(InputFunctionsTest, UnknownKeyNamesWarnOncePerLineInDeveloperMode) {
  Start(
      "function update(dt)\n  kbd_struck('escape')\n  kbd_down('Shift')\n  kbd_down('kitten')\n"
      "  kbd_down('esc')\nend",
      "dev_mode = true");
  // Each call runs three times, so a warning given per call instead of per line would appear three
  // times.
  for (int frame = 0; frame < 3; ++frame) Frame();
  std::string warnings;
  for (const std::string& line : reports.lines) {
    if (line.starts_with("WARNING AT")) warnings += line;
  }
  auto warning = [](int line, const std::string& function, const std::string& rest) {
    return "WARNING AT lua_api LINE #:\nargument 1 of " + function +
           " at [string \"init.lua\"]:" + std::to_string(line) + ": " + rest +
           " (warned once for each line, in developer mode)\n";
  };
  // The number after "LINE" is a position in the engine's own source, so it is masked; the
  // script's line numbers stay exact.
  EXPECT_EQ(std::regex_replace(warnings, std::regex("LINE [0-9]+"), "LINE #"),
            warning(9, "kbd_struck",
                    "\"escape\" is not a key name, so that key never reads as pressed; did "
                    "you mean \"esc\"?") +
                warning(10, "kbd_down",
                        "\"Shift\" is not a key name, so that key never reads as pressed; did "
                        "you mean \"shift\"?") +
                warning(11, "kbd_down", "\"kitten\" is not a key name, so that key never reads as pressed"));
}

TEST_F(InputFunctionsTest, TypedCharactersAreCutAtFortyAndGoneNextFrame) {
  StartNoting("kbd_chars()");
  platform.Type("abcdefghij0123456789ABCDEFGHIJ!@#$%^&*()klmnopqrst");  // 50 characters
  Frame();
  // The literal is split because a hex escape takes in every hex digit that follows: "\x01c" would
  // be one character.
  platform.Type(
      "a\tb\x01"
      "c\xe9");  // control characters are dropped, 8-bit ones kept
  Frame();
  Frame();
  EXPECT_EQ(TakeNotes(), "abcdefghij0123456789ABCDEFGHIJ!@#$%^&*() abc\xe9 nil");
}

TEST_F(InputFunctionsTest, MouseTablePositionsAreClampedToTheScreen) {
  StartNoting("mouse_text() .. ' ' .. tostring(mouse.over_window)");
  struct Case {
    int x, y;
    const char* expected;
  };
  // Positions stop at 1023,767, but over_window is judged before clamping: 5000,5000 and 1023,767
  // give the same position and differ only in that flag.
  const Case cases[] = {
      {100, 200, "100,200 --- true"},
      {5000, 5000, "1023,767 --- false"},
      {-40, -3, "0,0 --- false"},
      {1023, 767, "1023,767 --- true"},
  };
  for (const Case& c : cases) {
    platform.MoveMouse(c.x, c.y);
    Frame();
    EXPECT_EQ(TakeNotes(), c.expected) << c.x << "," << c.y;
  }
}

TEST_F(InputFunctionsTest, MouseTableButtonsAndWheel) {
  StartNoting(R"(mouse_text() .. " " .. flag(mouse.right_click, "r") .. flag(mouse.right_down, "d") ..
                 flag(mouse.middle_up, "m") .. flag(mouse.wheel_up, "^") .. flag(mouse.wheel_down, "v"))");
  platform.Click(1, 10, 20);  // pressed and released within one frame
  Frame();
  Frame();
  platform.PressButton(2, 30, 40);
  platform.TurnWheel(120);
  Frame();
  // Button 2 is never released, so right_down is still set in the last note while right_click has
  // gone.
  platform.PressButton(3, 30, 40);
  platform.ReleaseButton(3, 30, 40);
  platform.TurnWheel(-120);
  Frame();
  EXPECT_EQ(TakeNotes(), "10,20 CDU ----- 10,20 --- ----- 30,40 --- rd-^- 30,40 --- -dm-v");
}

TEST_F(InputFunctionsTest, ScriptFieldsOfTheMouseTableAreLeftAlone) {
  // init runs before the engine has filled either table, so both are still empty there.
  Start(
      "function init() note(next(mouse) == nil and next(touchpad) == nil) mouse.mine = 7 end\n"
      "function update(dt) note(mouse.mine) note(touchpad.is_pinching) note(touchpad.pinch_x1) end");
  Frame();
  EXPECT_EQ(TakeNotes(), "true 7 false nil");
}

TEST_F(InputFunctionsTest, ATableReplacedByTheScriptIsNotWritten) {
  // From the second frame on, the engine meets a nil and a number where its tables were.
  Start("function update(dt) note(mouse) mouse = nil touchpad = 5 end");
  Frame();
  Frame();
  // Only the prefix is compared because the table's address differs between runs.
  EXPECT_EQ(TakeNotes().substr(0, 6), "table:");
  EXPECT_EQ(EvalLua("touchpad"), "5");
}

TEST_F(InputFunctionsTest, OffsetMovesThePositionAtOnce) {
  StartNoting("mouse_text()");
  platform.MoveMouse(100, 100);
  Frame();
  RunLua("mouse_set_offset_xy(10, 0)");
  Frame();  // no new event: the current position moved with the offset
  platform.MoveMouse(200, 50);
  Frame();
  // The new offset replaces the old one and the sum is rounded: 200 + 0.6 reads as 201, not 211.
  RunLua("mouse_set_offset_xy('0.6', nil)");  // numeric text; the missing y reads as 0
  Frame();
  EXPECT_EQ(TakeNotes(), "100,100 --- 110,100 --- 210,50 --- 201,50 ---");
}

TEST_F(InputFunctionsTest, BlockOutParksTheMouseOutsideTheScreenWhileTheButtonIsUp) {
  StartNoting("mouse_text()");
  RunLua("mouse_block_out_not_pressed()");
  platform.MoveMouse(100, 100);
  Frame();
  ASSERT_FALSE(platform.pointer_moves().empty());
  // The pointer is parked one unit past the last column and row, which the clamped mouse table
  // shows as 1023,767.
  EXPECT_EQ(platform.pointer_moves().back().x, 1024);
  EXPECT_EQ(platform.pointer_moves().back().y, 768);
  platform.PressButton(1, 100, 100);
  Frame();
  // The release frame still reports the real position with its up flag; parking resumes one frame
  // later.
  platform.ReleaseButton(1, 100, 100);
  Frame();
  Frame();
  EXPECT_EQ(TakeNotes(), "1023,767 --- 100,100 CD- 100,100 --U 1023,767 ---");

  // nil, false and no argument switch the block-out on; any other value switches it off.
  // clang-format off
  struct Case {
    const char* argument;
    bool block_out;
  };
  // Lua counts 0 and the empty string as true, so both switch the block-out off.
  const Case cases[] = {{"", true},   {"nil", true}, {"false", true}, {"true", false},
                        {"0", false}, {"'', 1", false}, {"{}", false}};
  for (const Case& c : cases) {
    RunLua(std::string("mouse_block_out_not_pressed(") + c.argument + ")");
    platform.MoveMouse(5, 5);
    Frame();
    EXPECT_EQ(TakeNotes(), c.block_out ? "1023,767 ---" : "5,5 ---") << c.argument;
  }
  // clang-format on
}

TEST_F(InputFunctionsTest, DraggingFollowsThePathAndWasDraggingLastsUntilTheNextPress) {
  StartNoting("tostring(mouse_is_dragging()) .. '/' .. tostring(mouse_was_dragging())");
  platform.PressButton(1, 100, 100);
  Frame();
  platform.MoveMouse(140, 100);
  Frame();
  platform.MoveMouse(110, 100);  // 70 units travelled, 10 from the start
  Frame();
  platform.ReleaseButton(1, 110, 100);
  Frame();
  Frame();
  platform.PressButton(1, 110, 100);
  Frame();
  EXPECT_EQ(TakeNotes(), "false/false false/false true/true false/true false/true false/false");
}

TEST_F(InputFunctionsTest, DraggingThresholdAndItsResetTo60) {
  StartNoting("mouse_is_dragging()");
  // Press, move and release give three notes, and the text between the first and last space is the
  // middle one: "false true false" yields "true".
  auto drag_by = [&](int distance) {
    platform.PressButton(1, 100, 100);
    Frame();
    platform.MoveMouse(100 + distance, 100);
    Frame();
    platform.ReleaseButton(1, 100 + distance, 100);
    Frame();
    std::string notes = TakeNotes();
    return notes.substr(notes.find(' ') + 1, notes.rfind(' ') - notes.find(' ') - 1);
  };
  EXPECT_EQ(drag_by(61), "true");
  // The previous drag ended at x 161; the jump back to 100 is not counted, since travel starts
  // afresh at the press.
  EXPECT_EQ(drag_by(11), "false");
  RunLua("mouse_set_dragging_threshold(10)");
  EXPECT_EQ(drag_by(11), "true");
  RunLua("input_reset()");
  EXPECT_EQ(drag_by(11), "false");                // back at 60
  RunLua("mouse_set_dragging_threshold('abc')");  // not a number: 0
  EXPECT_EQ(drag_by(1), "true");
}

TEST_F(InputFunctionsTest, DisabledInputQueuesNothingAndReenablingResets) {
  StartNoting("flag(kbd_down('space'), 'D') .. flag(mouse.left_click, 'C')");
  EXPECT_EQ(EvalLua("input_enable()"), "true");
  EXPECT_EQ(EvalLua("input_enable(false)"), "false");
  platform.PressKey(kSpace);
  RunLua("simulate_mouse_left_down(5, 5)");
  Frame();
  EXPECT_EQ(EvalLua("input_enable('yes')"), "false");  // not a boolean: no change
  EXPECT_EQ(EvalLua("input_enable(true)"), "true");
  // This press shows as D in one frame; the reset that follows clears the held key without any
  // release event, so the last note is empty.
  platform.PressKey(kSpace);
  Frame();
  RunLua("input_enable(true)");  // already enabled: still a reset
  Frame();
  EXPECT_EQ(TakeNotes(), "-- D- --");
}

TEST_F(InputFunctionsTest, SimulatedEventsArriveWithTheNextFrame) {
  StartNoting("mouse_text()");
  // Fractions are cut off, not rounded: 50.7 and 60.2 arrive as 50,60.
  RunLua("simulate_mouse_left_down(50.7, 60.2)");
  Frame();
  RunLua("simulate_mouse_move(300.9, '200')");
  Frame();
  RunLua("simulate_mouse_left_up(300, 200)");
  Frame();
  RunLua("simulate_mouse_move(-1e300, 0/0)");  // held at the screen's edge, not undefined
  Frame();
  EXPECT_EQ(TakeNotes(), "50,60 CD- 300,200 -D- 300,200 --U 0,0 ---");
}

TEST_F(InputFunctionsTest, HardwareCursorTakesOnlyBooleans) {
  Start("");
  RunLua("mouse_hardware_cursor(false)");
  EXPECT_FALSE(platform.hardware_cursor());
  // The cursor is already off, so any of these three calls being taken as true would show.
  RunLua("mouse_hardware_cursor(1) mouse_hardware_cursor('true') mouse_hardware_cursor()");
  EXPECT_FALSE(platform.hardware_cursor());
  RunLua("mouse_hardware_cursor(true)");
  EXPECT_TRUE(platform.hardware_cursor());
  // select('#') counts returned values, so "0" means kbd_show returns nothing at all; a returned
  // nil would count as 1.
  EXPECT_EQ(EvalLua("select('#', kbd_show())"), "0");
}

}  // namespace
}  // namespace brio::testing
