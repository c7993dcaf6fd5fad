// Tests of the input state: key frames, clicks inside one frame, typed text, dragging, offset,
// block-out, key names, disabling, position conversion and the script-table values.
#include "input/input.h"

#include <gtest/gtest.h>

#include <string>

#include "base/engine_config.h"
#include "platform/test/test_platform.h"

namespace brio {
namespace {

// Queues input events, runs a frame step and checks the state that results. The small helpers put
// events in the queue, UpdateInput turns those waiting into the state of one frame, and the
// getters read it, so events queued before the same UpdateInput share a frame. The input state is
// global, and so is the platform pointer, which is why SetUp and TearDown reset both around every
// test. The test platform stands in for the window: it supplies the pointer position and records
// pointer moves and the cursor choice.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitInput();
    ASSERT_TRUE(platform_.CreateMainWindow(WindowSettings{}));
    SetPlatform(&platform_);
  }
  void TearDown() override {
    // The platform is a member of this fixture, so the global pointer to it is cleared before it
    // is destroyed.
    SetPlatform(nullptr);
    // Lives in the global engine configuration, so a test that turned it on would otherwise change
    // the next one.
    GetEngineConfig().full_screen = false;
    InitInput();
  }

  static void KeyDown(int code, bool repeat = false) {
    QueueInputEvent(InputEventType::kKeyDown, code, 0, 0, repeat);
  }
  static void KeyUp(int code) { QueueInputEvent(InputEventType::kKeyUp, code, 0, 0, false); }
  // Positions are window positions; they become logical ones when the event is queued.
  static void Press(int button, int x, int y) {
    QueueInputEvent(InputEventType::kButtonDown, button, x, y, false);
  }
  static void Release(int button, int x, int y) {
    QueueInputEvent(InputEventType::kButtonUp, button, x, y, false);
  }
  static void Move(int x, int y) { QueueInputEvent(InputEventType::kMouseMove, 0, x, y, false); }

  TestPlatform platform_;
};

// Returns a reference into the live state: a caller that keeps it sees new values after the next
// UpdateInput, without asking again.
const MouseButtonState& ButtonOf(const MouseState& mouse, int button) {
  return button == 1 ? mouse.left : button == 2 ? mouse.right : mouse.middle;
}

// Struck is true just in the frame of the first press. Repeated is true there and in frames with
// an auto-repeat event, where "rr" counts the same as "r". A held key without events shows only
// down.
TEST_F(InputTest, HeldKeyIsStruckOnceAndRepeatsWithAutoRepeat) {
  const int kSpace = 32;
  struct Frame {
    const char* events;  // "d" down, "r" auto-repeat down, "u" up, "" nothing
    bool struck, repeated, down, released;
  };
  // clang-format off
  const Frame frames[] = {
      {"d", true, true, true, false},   {"", false, false, true, false},
      {"r", false, true, true, false},  {"rr", false, true, true, false},
      {"", false, false, true, false},  {"u", false, false, false, true},
      {"", false, false, false, false},
  };
  // clang-format on
  int index = 0;
  // State carries over from row to row, so the rows are one sequence and cannot be reordered.
  for (const Frame& frame : frames) {
    for (const char* e = frame.events; *e; ++e) {
      if (*e == 'u')
        KeyUp(kSpace);
      else
        KeyDown(kSpace, *e == 'r');
    }
    UpdateInput();
    SCOPED_TRACE(index++);
    EXPECT_EQ(IsKeyStruck(kSpace), frame.struck);
    EXPECT_EQ(IsKeyRepeated(kSpace), frame.repeated);
    EXPECT_EQ(IsKeyDown(kSpace), frame.down);
    EXPECT_EQ(IsKeyReleased(kSpace), frame.released);
  }
}

TEST_F(InputTest, KeyPressedAndReleasedInOneFrameIsStruckAndReleased) {
  KeyDown('A');
  KeyUp('A');
  UpdateInput();
  EXPECT_TRUE(IsKeyStruck('A'));
  EXPECT_TRUE(IsKeyReleased('A'));
  // The release has already ended the hold, so code that polls only IsKeyDown misses such a tap;
  // the struck flag keeps it.
  EXPECT_FALSE(IsKeyDown('A'));
}

// Codes above and below the table are dropped when pressed and read as false when asked for.
TEST_F(InputTest, KeyCodesOutsideTheTableAreIgnored) {
  KeyDown(300);
  KeyDown(-1);
  UpdateInput();
  EXPECT_FALSE(IsKeyDown(300));
  EXPECT_FALSE(IsKeyStruck(-1));
}

// The parameter is the button number in the events: 1 left, 2 right, 3 middle.
class InputButtonTest : public InputTest, public ::testing::WithParamInterface<int> {};

TEST_P(InputButtonTest, PressAndReleaseInOneFrameShowAllThreeFlagsThenNothing) {
  int button = GetParam();
  Press(button, 10, 10);
  Release(button, 10, 10);
  UpdateInput();
  const MouseButtonState& state = ButtonOf(GetMouseState(), button);
  EXPECT_TRUE(state.click);
  // Unlike a key, a button pressed and released inside one frame still reads as down for that
  // frame, so a look once per frame finds the click.
  EXPECT_TRUE(state.down);
  EXPECT_TRUE(state.up);
  // The table values are a copy taken now, while state goes on following the live input.
  InputTableValues values = GetInputTableValues();
  const MouseButtonState& table = button == 1 ? values.left : button == 2 ? values.right : values.middle;
  EXPECT_TRUE(table.click && table.down && table.up);

  UpdateInput();
  EXPECT_FALSE(state.click);
  EXPECT_FALSE(state.down);
  EXPECT_FALSE(state.up);
}

// When the press belongs to an earlier frame, the release clears down in the same frame that sets
// up. The extra frame for down is for clicks inside one frame only.
TEST_P(InputButtonTest, ReleaseInALaterFrameEndsTheHoldAtOnce) {
  int button = GetParam();
  Press(button, 10, 10);
  UpdateInput();
  const MouseButtonState& state = ButtonOf(GetMouseState(), button);
  EXPECT_TRUE(state.click && state.down && !state.up);
  UpdateInput();
  EXPECT_TRUE(!state.click && state.down && !state.up);
  Release(button, 10, 10);
  UpdateInput();
  EXPECT_TRUE(!state.click && !state.down && state.up);
}

INSTANTIATE_TEST_SUITE_P(Buttons, InputButtonTest, ::testing::Values(1, 2, 3));

TEST_F(InputTest, TypedTextKeepsFortyPrintableCharactersPerFrame) {
  struct Case {
    std::string typed;
    std::string expected;
  };
  // The second literal is split because b is a hexadecimal digit and would otherwise be taken into
  // the \x1b escape.
  const Case cases[] = {
      {std::string(50, 'x'), std::string(40, 'x')},
      {"\b\ta\r\x1b"
       "b ",
       "ab "},
      {"\xe9\xff", "\xe9\xff"},
  };
  for (const Case& c : cases) {
    for (char ch : c.typed) {
      // Plain char may be signed, and \xe9 would then arrive as -23 instead of 233.
      QueueInputEvent(InputEventType::kCharacter, static_cast<unsigned char>(ch), 0, 0, false);
    }
    UpdateInput();
    EXPECT_EQ(GetTypedText(), c.expected);
  }
  // The first code that no longer fits in a byte is dropped.
  QueueInputEvent(InputEventType::kCharacter, 256, 0, 0, false);
  UpdateInput();
  EXPECT_EQ(GetTypedText(), "");
}

// The distance is the sum of the steps, not a straight line: 30 + 31 = 61 exceeds the default
// threshold of 60, while 30 + 30 = 60 only reaches it.
TEST_F(InputTest, DraggingStartsWhenTheLeftDragExceedsTheThreshold) {
  struct Case {
    int last_y;  // the drag goes (0,0) -> (30,0) -> (30,last_y): 30 + last_y units
    bool dragging;
  };
  for (Case c : {Case{31, true}, Case{30, false}}) {
    // The first case ends with the button held and a drag running, so the second needs a clean
    // start.
    InitInput();
    Press(1, 0, 0);
    UpdateInput();
    Move(30, 0);
    UpdateInput();
    EXPECT_FALSE(GetMouseState().dragging);
    Move(30, c.last_y);
    UpdateInput();
    EXPECT_EQ(GetMouseState().dragging, c.dragging) << c.last_y;
    EXPECT_EQ(GetMouseState().was_dragging, c.dragging);
  }
}

// The release ends the drag and zeroes its distance, but was_dragging stays set, so code that
// handles the release can still tell a drag from a click.
TEST_F(InputTest, WasDraggingOutlivesTheReleaseUntilTheNextLeftPress) {
  Press(1, 0, 0);
  UpdateInput();
  Move(61, 0);
  UpdateInput();
  ASSERT_TRUE(GetMouseState().dragging);
  Release(1, 61, 0);
  UpdateInput();
  EXPECT_FALSE(GetMouseState().dragging);
  EXPECT_TRUE(GetMouseState().was_dragging);
  EXPECT_EQ(GetMouseState().drag_distance, 0);
  UpdateInput();
  EXPECT_TRUE(GetMouseState().was_dragging);
  Press(1, 61, 0);
  UpdateInput();
  EXPECT_FALSE(GetMouseState().was_dragging);
}

// Distance is counted from the frame after the press. The move by 100 would be well over the
// threshold otherwise.
TEST_F(InputTest, DragMovesInThePressFrameDoNotCount) {
  Press(1, 0, 0);
  Move(100, 0);
  UpdateInput();
  EXPECT_EQ(GetMouseState().drag_distance, 0);
  EXPECT_FALSE(GetMouseState().dragging);
}

TEST_F(InputTest, DraggingThresholdComesBackToSixtyOnReset) {
  SetDraggingThreshold(10);
  Press(1, 0, 0);
  UpdateInput();
  Move(11, 0);
  UpdateInput();
  EXPECT_TRUE(GetMouseState().dragging);
  ResetInput();
  // The reset undoes the threshold of 10 and ends the drag, but does not wipe the record that
  // there was one.
  EXPECT_EQ(GetMouseState().dragging_threshold, kDefaultDraggingThreshold);
  EXPECT_FALSE(GetMouseState().dragging);
  EXPECT_TRUE(GetMouseState().was_dragging);
}

TEST_F(InputTest, MouseOffsetShiftsThePositionAtOnceAndLaterMoves) {
  Move(100, 50);
  UpdateInput();
  SetMouseOffset(10, 0);
  // 100 + 10, with no UpdateInput in between: the offset acts on the current position at once. It
  // is added again to later moves, so 200 gives 210.
  EXPECT_EQ(GetMouseState().x, 110);
  EXPECT_EQ(GetInputTableValues().mouse_x, 110);
  Move(200, 50);
  UpdateInput();
  EXPECT_EQ(GetMouseState().x, 210);
  EXPECT_EQ(GetMouseState().y, 50);
  ResetInput();
  // Position and offset both survive a reset.
  EXPECT_EQ(GetMouseState().x, 210);
  EXPECT_EQ(GetMouseState().offset_x, 10);
}

TEST_F(InputTest, WindowPositionsBecomeLogicalWhenQueued) {
  SetInputScreenGeometry({5, 7, 2, 2, 800, 600});
  struct Case {
    int window_x, window_y;
    float logical_x, logical_y;
  };
  // The geometry's origin is taken off, then the rest is divided by the scale and cut towards
  // zero. (105 - 5) / 2 = 50 and (207 - 7) / 2 = 100. For 0, 0 the results -2.5 and -3.5 become -2
  // and -3, so positions left of or above the origin stay negative.
  const Case cases[] = {{105, 207, 50, 100}, {4, 8, 0, 0}, {0, 0, -2, -3}, {6, 10, 0, 1}};
  for (const Case& c : cases) {
    Move(c.window_x, c.window_y);
    UpdateInput();
    EXPECT_EQ(GetMouseState().x, c.logical_x) << c.window_x;
    EXPECT_EQ(GetMouseState().y, c.logical_y) << c.window_y;
  }
  // The geometry of the moment counts, not the one of the step.
  Move(105, 207);
  SetInputScreenGeometry({});
  UpdateInput();
  EXPECT_EQ(GetMouseState().x, 50);
}

// A scale of 0 would mean dividing by zero; the position becomes 0 instead.
TEST_F(InputTest, DegenerateGeometryGivesPositionZero) {
  SetInputScreenGeometry({0, 0, 0, 0, 1024, 768});
  Move(100, 100);
  UpdateInput();
  EXPECT_EQ(GetMouseState().x, 0);
  EXPECT_EQ(GetMouseState().y, 0);
}

TEST_F(InputTest, TableValuesRoundAndClampToTheLogicalScreen) {
  // clang-format off
  struct Case {
    float offset_x, offset_y;
    int mouse_x, mouse_y;
  };
  Move(100, 100);
  UpdateInput();
  // From 100 the offsets give 100.4, rounded to 100, and 100.5, rounded to 101. Sums outside the
  // screen end at 0 or at size minus one, 1023 and 767. The 1e30 row shows that limiting must come
  // before the conversion to int, which cannot hold such a value.
  const Case cases[] = {{0.4f, 0.5f, 100, 101},  {-200, -200, 0, 0},
                        {2000, 2000, 1023, 767}, {1e30f, -1e30f, 1023, 0}};
  for (const Case& c : cases) {
    SetMouseOffset(c.offset_x, c.offset_y);
    InputTableValues values = GetInputTableValues();
    EXPECT_EQ(values.mouse_x, c.mouse_x) << c.offset_x;
    EXPECT_EQ(values.mouse_y, c.mouse_y) << c.offset_y;
    SetMouseOffset(0, 0);
  }
  // clang-format on
}

TEST_F(InputTest, BlockOutParksThePointerOutsideWhileTheLeftButtonIsUp) {
  SetInputScreenGeometry({5, 7, 2, 2, 1024, 768});
  SetMouseBlockOut(true);
  Move(100, 100);
  UpdateInput();
  InputTableValues values = GetInputTableValues();
  EXPECT_EQ(values.mouse_x, 1023);
  EXPECT_EQ(values.mouse_y, 767);
  ASSERT_FALSE(platform_.pointer_moves().empty());
  // The pointer goes to logical 1024, 768, one past the last position, which is 2053, 1543 in the
  // window. The table values clamp that to 1023, 767.
  EXPECT_EQ(platform_.pointer_moves().back().x, 2 * 1024 + 5);
  EXPECT_EQ(platform_.pointer_moves().back().y, 2 * 768 + 7);

  size_t moves = platform_.pointer_moves().size();
  Press(1, 100, 100);
  UpdateInput();
  EXPECT_EQ(GetInputTableValues().mouse_x, 47);  // (100 - 5) / 2, truncated
  Release(1, 100, 100);
  UpdateInput();                                 // released in this frame: still where the release was
  EXPECT_EQ(GetInputTableValues().mouse_x, 47);  // (100 - 5) / 2, truncated
  // No pointer move was added while the button was held or in the frame of its release, so a press
  // made under block-out can finish where it is.
  EXPECT_EQ(platform_.pointer_moves().size(), moves);
  UpdateInput();
  EXPECT_EQ(GetInputTableValues().mouse_x, 1023);
}

// A single letter gives the code of its capital and a digit its character code. Longer names must
// match exactly, and 255 is the answer for an unknown or empty name.
TEST_F(InputTest, KeyNamesAreCaseSensitiveExceptSingleLetters) {
  struct Case {
    const char* name;
    int code;
  };
  // clang-format off
  const Case cases[] = {
      {"a", 65},         {"A", 65},          {"z", 90},         {"0", 48},
      {"9", 57},         {"shift", 16},      {"Shift", 255},    {"enter", 13},
      {"Enter", 255},    {"", 255},          {"ab", 255},       {"!", 255},
      {"alt", 18},       {"android_back", 136}, {"android_menu", 137}, {"up", 38},
      {"tilde", 192},    {"backspace", 8},   {"f1", 112},       {"f10", 121},
      {"f12", 123},      {"n0", 96},         {"nasterisk", 106}, {"nenter", 108},
      {"lshift", 160},   {"rctrl", 163},     {"ralt", 165},     {"print", 42},
      {"colon", 186},    {"backslash", 220}, {"pagedn", 34},    {"ncenter", 12},
      {"f13", 255},      {"zzz", 255},       {"aaa", 255},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
}

TEST_F(InputTest, HeldShiftReadsAsShiftButNotAsCapitalisedName) {
  KeyDown(16);
  UpdateInput();
  EXPECT_TRUE(IsKeyDown(KeyCodeFromName("shift")));
  // The capitalised name gives 255, a code that is not held, so a misspelt name reads as a key
  // never pressed.
  EXPECT_FALSE(IsKeyDown(KeyCodeFromName("Shift")));
}

TEST_F(InputTest, DisabledInputQueuesNothingAndReenablingResets) {
  KeyDown('A');
  UpdateInput();
  ASSERT_TRUE(IsKeyDown('A'));
  SetInputEnabled(false);
  EXPECT_FALSE(IsInputEnabled());
  // Disabling releases held keys at once, without waiting for UpdateInput.
  EXPECT_FALSE(IsKeyDown('A'));
  KeyDown('B');
  Press(1, 1, 1);
  UpdateInput();
  EXPECT_FALSE(IsKeyDown('B'));
  EXPECT_FALSE(GetMouseState().left.down);

  SetInputEnabled(true);
  KeyDown('C');
  UpdateInput();
  EXPECT_TRUE(IsKeyDown('C'));
  // B was pressed while input was off. It was dropped, not kept for later, or it would show up
  // here next to C.
  EXPECT_FALSE(IsKeyDown('B'));
}

TEST_F(InputTest, ResetClearsEverythingHeldButKeepsSettings) {
  SetMouseBlockOut(true);
  KeyDown('A');
  Press(3, 1, 1);
  QueueInputEvent(InputEventType::kCharacter, 'q', 0, 0, false);
  QueueInputEvent(InputEventType::kWheelUp, 0, 0, 0, false);
  UpdateInput();
  // No UpdateInput follows: the reset itself clears keys, buttons, text and wheel, and leaves
  // block-out and the enabled flag alone.
  ResetInput();
  EXPECT_FALSE(IsKeyDown('A'));
  EXPECT_FALSE(IsKeyStruck('A'));
  EXPECT_EQ(GetTypedText(), "");
  EXPECT_FALSE(GetMouseState().middle.down);
  EXPECT_FALSE(GetMouseState().middle.click);
  EXPECT_FALSE(GetMouseState().wheel_up);
  EXPECT_TRUE(GetMouseState().block_out);
  EXPECT_TRUE(IsInputEnabled());
}

TEST_F(InputTest, WheelFlagsLastOneFrame) {
  QueueInputEvent(InputEventType::kWheelUp, 0, 0, 0, false);
  // Both directions in one frame set both flags; neither cancels the other.
  QueueInputEvent(InputEventType::kWheelDown, 0, 0, 0, false);
  UpdateInput();
  EXPECT_TRUE(GetMouseState().wheel_up);
  EXPECT_TRUE(GetMouseState().wheel_down);
  UpdateInput();
  EXPECT_FALSE(GetMouseState().wheel_up);
  EXPECT_FALSE(GetMouseState().wheel_down);
}

// The scene tests a wheel event against the entities under the pointer, so the event carries the
// logical position of the last move; the mouse position itself is left to buttons and moves.
TEST_F(InputTest, WheelEventsCarryTheLastMovesPosition) {
  SetInputScreenGeometry({5, 7, 2, 2, 800, 600});
  PlatformEvent move;
  move.type = PlatformEventType::kMouseMove;
  move.x = 105;
  move.y = 207;
  ASSERT_TRUE(QueueWindowInputEvent(move));
  UpdateInput();
  // The wheel event is given no position of its own, so 50, 100 below can only come from the
  // earlier move. A negative delta becomes a wheel-down event.
  PlatformEvent wheel;
  wheel.type = PlatformEventType::kWheel;
  wheel.wheel_delta = -1;
  ASSERT_TRUE(QueueWindowInputEvent(wheel));
  // Queued directly, a wheel event keeps the position it was given: (305 - 5) / 2 = 150 and (407 -
  // 7) / 2 = 200.
  QueueInputEvent(InputEventType::kWheelUp, 0, 305, 407, false);
  UpdateInput();
  std::span<const InputEvent> events = GetFrameInputEvents();
  // The move belonged to the frame before and is no longer listed.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, InputEventType::kWheelDown);
  EXPECT_EQ(events[0].x, 50);
  EXPECT_EQ(events[0].y, 100);
  EXPECT_EQ(events[1].x, 150);
  EXPECT_EQ(events[1].y, 200);
  EXPECT_EQ(GetMouseState().x, 50);  // not moved by the wheel
  EXPECT_EQ(GetMouseState().y, 100);
}

TEST_F(InputTest, OverWindowFollowsThePointerUnlessFullScreen) {
  // clang-format off
  struct Case {
    int pointer_x, pointer_y;
    bool full_screen, over;
  };
  // The far edge still counts as inside: 1024, 768 is over the window and 1025 is not. In full
  // screen any position counts, even -1, -1.
  const Case cases[] = {{10, 10, false, true},  {1024, 768, false, true}, {1025, 10, false, false},
                        {-1, 10, false, false}, {-1, -1, true, true}};
  for (const Case& c : cases) {
    platform_.SetPointerPosition(c.pointer_x, c.pointer_y);
    GetEngineConfig().full_screen = c.full_screen;
    // The flag is worked out anew in each step from the platform's pointer, with no move event
    // queued, so pointer and screen mode must be set first.
    UpdateInput();
    EXPECT_EQ(GetMouseState().over_window, c.over) << c.pointer_x << "," << c.pointer_y;
    EXPECT_EQ(GetInputTableValues().over_window, c.over);
  }
  // clang-format on
}

TEST_F(InputTest, HardwareCursorChoiceReachesTheWindow) {
  SetHardwareCursor(false);
  EXPECT_FALSE(IsHardwareCursor());
  // The choice is passed on to the platform at once, with no frame step needed.
  EXPECT_FALSE(platform_.hardware_cursor());
  SetHardwareCursor(true);
  EXPECT_TRUE(platform_.hardware_cursor());
}

TEST_F(InputTest, TouchFieldsStayAtTheirResetValues) {
  UpdateInput();
  InputTableValues values = GetInputTableValues();
  EXPECT_FALSE(values.touch.was_double_tap);
  EXPECT_FALSE(values.touch.is_pinching);
}

}  // namespace
}  // namespace brio
