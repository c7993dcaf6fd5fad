// The input functions scripts call and the mouse and touchpad tables. Arguments are read
// leniently: a missing or wrong value reads as empty text, 0 or false.
#include "app/input_lua.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/engine_table_writer.h"
#include "base/report.h"
#include "base/report_sources.h"
#include "input/input.h"
#include "script/call_description.h"
#include "script/script_arguments.h"

namespace brio {
namespace {

// In developer mode a name that is no key's is warned about, once for each script line: the key
// would just never read as pressed.
void WarnOfUnknownKeyName(lua_State* L, const char* name) {
  // The mode is tested first, so outside developer mode the call site is not even looked up.
  if (!IsDevMode() || !IsFirstAtCallSite(L, "key name")) return;
  // The suggestion starts out empty, so the message below can print it whether or not a similar
  // name was found.
  char position[160], where[256], suggestion[64] = "";
  DescribeArgumentPosition(L, 1, position, sizeof position);
  DescribeCallerPosition(L, where, sizeof where);
  std::string_view known = SuggestKeyName(name);
  // The suggested name is a view that need not end in a zero byte, so its length is passed along.
  // Text too long for the buffer is cut off, not written past its end.
  if (!known.empty())
    std::snprintf(suggestion, sizeof suggestion, "; did you mean \"%.*s\"?", int(known.size()), known.data());
  ReportWarning(report_source::kScriptApi, __LINE__,
                "%s at %s: \"%s\" is not a key name, so that key never reads as pressed%s (warned once for "
                "each line, in developer mode)",
                position, where[0] ? where : "?", name, suggestion);
}

// Shared by the three key queries, which take the name as their first argument. A missing name is
// looked up as empty text, because the pointer may be null, and neither a missing nor an empty
// name is warned about. The code is returned even when it is kNoKey, so the query still gives the
// script a boolean.
int KeyCodeArgument(lua_State* L) {
  const char* name = OptStringArgument(L, 1);
  int code = KeyCodeFromName(name ? name : "");
  if (code == kNoKey && name && *name) WarnOfUnknownKeyName(L, name);
  return code;
}

// A script coordinate as a window pixel, truncated; out-of-range values are held at the ends of
// the integer range instead of an undefined conversion.
int WindowCoordinateArgument(lua_State* L, int index) {
  // Lua also counts text that reads as a number, so "12" gives 12; anything else gives 0.
  lua_Number value = lua_isnumber(L, index) ? lua_tonumber(L, index) : 0;
  // NaN compares false with both limits below and would otherwise reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  // Truncation goes towards zero: 3.7 becomes 3 and -3.7 becomes -3.
  value = std::trunc(value);
  // The infinities end at the limits as well, and so does 3e9, which becomes INT_MAX. Only values
  // strictly between the limits reach the cast.
  if (value <= INT_MIN) return INT_MIN;
  if (value >= INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

// The 1 tells Lua how many results are on the stack, so a script function can return this call
// directly.
int PushBoolean(lua_State* L, bool value) {
  lua_pushboolean(L, value);
  return 1;
}

int InputReset(lua_State* L) {
  ResetInput();
  return 0;
}

// Only a real boolean switches input; nil, a number or no argument just asks. The state is read
// after the change, so the script gets the new one.
int InputEnable(lua_State* L) {
  if (lua_isboolean(L, 1)) SetInputEnabled(lua_toboolean(L, 1));
  return PushBoolean(L, IsInputEnabled());
}

// These three differ only in the state they ask for; the name is read, and warned about, in the
// same way.
int KbdStruck(lua_State* L) { return PushBoolean(L, IsKeyStruck(KeyCodeArgument(L))); }
int KbdRepeat(lua_State* L) { return PushBoolean(L, IsKeyRepeated(KeyCodeArgument(L))); }
int KbdDown(lua_State* L) { return PushBoolean(L, IsKeyDown(KeyCodeArgument(L))); }

// With nothing typed there is no result at all instead of empty text. Lua treats "" as true, so a
// script can write "if kbd_chars() then" only because of this. The length is passed explicitly, so
// a zero byte would not cut the text short.
int KbdChars(lua_State* L) {
  std::string_view typed = GetTypedText();
  if (typed.empty()) return 0;
  lua_pushlstring(L, typed.data(), typed.size());
  return 1;
}

// There is no on-screen keyboard on this platform.
int KbdShow(lua_State* L) { return 0; }

// Any value that is not a boolean leaves the pointer as it is.
int MouseHardwareCursor(lua_State* L) {
  if (lua_isboolean(L, 1)) SetHardwareCursor(lua_toboolean(L, 1));
  return 0;
}

// The sense is reversed: the argument says whether to leave the pointer alone. A missing argument
// reads as false and so turns the block-out on, while 0 is true in Lua and turns it off.
int MouseBlockOutNotPressed(lua_State* L) {
  SetMouseBlockOut(!lua_toboolean(L, 1));
  return 0;
}

// A missing coordinate reads as 0, so a call without arguments takes the offset away.
int MouseSetOffsetXY(lua_State* L) {
  SetMouseOffset(OptNumberArgument(L, 1, 0), OptNumberArgument(L, 2, 0));
  return 0;
}

// A call without a number sets the threshold to 0, not to the default that input_reset restores.
int MouseSetDraggingThreshold(lua_State* L) {
  SetDraggingThreshold(OptNumberArgument(L, 1, 0));
  return 0;
}

int MouseIsDragging(lua_State* L) { return PushBoolean(L, GetMouseState().dragging); }
int MouseWasDragging(lua_State* L) { return PushBoolean(L, GetMouseState().was_dragging); }

// The simulated events are queued like the window's own (and dropped while input is disabled).
template <InputEventType kType, int kButton>
int SimulateMouse(lua_State* L) {
  // The event type and the button are template parameters, so each simulated event is a function
  // of its own with the plain signature Lua needs, and kInputFunctions can list it directly.
  // Positions are window pixels here, unlike the design units of the mouse table.
  QueueInputEvent(kType, kButton, WindowCoordinateArgument(L, 1), WindowCoordinateArgument(L, 2), false);
  return 0;
}

// A simulated move belongs to no button and passes 0 instead.
constexpr int kLeftButton = 1;

// Each row holds the name scripts call, the function behind it and its documentation: first the
// arguments and results, then the description. The texts do not drive the code, so a change in a
// function's behaviour has to be made in its row as well.
const ScriptFunction kInputFunctions[] = {
    {"input_reset",
     Native<&InputReset>,
     {"—", "forgets the keys and buttons held and sets the dragging threshold back to 60"}},
    {"input_enable",
     Native<&InputEnable>,
     {"[flag] → boolean", "with a boolean: input on or off (and reset); returns whether input is on"}},
    {"kbd_struck", Native<&KbdStruck>, {"key → boolean", "pressed in this frame (not an auto-repeat)"}},
    {"kbd_repeat", Native<&KbdRepeat>, {"key → boolean", "pressed or auto-repeated in this frame"}},
    {"kbd_down", Native<&KbdDown>, {"key → boolean", "held down"}},
    {"kbd_chars",
     Native<&KbdChars>,
     {"→ text",
      "the characters typed in this frame, one byte per character in 8-bit codes (Latin-1: \"é\" is byte "
      "233), not UTF-8; characters beyond 8 bits are dropped; nothing when none"}},
    {"kbd_show", Native<&KbdShow>, {"—", "does nothing (no on-screen keyboard)"}},
    {"mouse_hardware_cursor",
     Native<&MouseHardwareCursor>,
     {"flag", "a boolean chooses the system pointer (true) or none, for a game that draws its own"}},
    {"mouse_block_out_not_pressed",
     Native<&MouseBlockOutNotPressed>,
     {"[value]",
      "nil, false or nothing turns the block-out on (while the left button is up the pointer is parked just "
      "outside the screen, so nothing is under it); any other value turns it off"}},
    {"mouse_set_offset_xy", Native<&MouseSetOffsetXY>, {"x, y", "an offset added to the mouse position"}},
    {"mouse_set_dragging_threshold",
     Native<&MouseSetDraggingThreshold>,
     {"distance", "how far the pointer moves with the left button down before it counts as dragging"}},
    {"mouse_is_dragging", Native<&MouseIsDragging>, {"→ boolean", "dragging now"}},
    {"mouse_was_dragging",
     Native<&MouseWasDragging>,
     {"→ boolean", "the last press dragged (true from its release until the next left press)"}},
    {"simulate_mouse_left_down",
     Native<&SimulateMouse<InputEventType::kButtonDown, kLeftButton>>,
     {"x, y", "queues a left press at window pixel (x, y), as if real (not while input is off)"}},
    {"simulate_mouse_left_up",
     Native<&SimulateMouse<InputEventType::kButtonUp, kLeftButton>>,
     {"x, y", "queues a left release there, the same way"}},
    {"simulate_mouse_move",
     Native<&SimulateMouse<InputEventType::kMouseMove, 0>>,
     {"x, y", "queues a move there, the same way"}},
};

// The global is replaced by a new table without fields. Until WriteInputTables has run once,
// reading a field such as mouse.x gives nil.
void RegisterEmptyTable(lua_State* L, const char* name) {
  lua_newtable(L);
  lua_setglobal(L, name);
}

// The table to fill has to be on top of the stack, where WriteInputTables puts it. The three field
// names are passed in so that all buttons are written in the same way.
void WriteButton(lua_State* L, const MouseButtonState& button, const char* click, const char* down,
                 const char* up) {
  SetBooleanFieldRaw(L, click, button.click);
  SetBooleanFieldRaw(L, down, button.down);
  SetBooleanFieldRaw(L, up, button.up);
}

// Every field is written on each call, so the clicks, releases and wheel turns of an earlier frame
// do not linger.
void WriteMouseFields(lua_State* L, const InputTableValues& values) {
  SetNumberFieldRaw(L, "x", values.mouse_x);
  SetNumberFieldRaw(L, "y", values.mouse_y);
  WriteButton(L, values.left, "left_click", "left_down", "left_up");
  WriteButton(L, values.right, "right_click", "right_down", "right_up");
  WriteButton(L, values.middle, "middle_click", "middle_down", "middle_up");
  SetBooleanFieldRaw(L, "wheel_up", values.wheel_up);
  SetBooleanFieldRaw(L, "wheel_down", values.wheel_down);
  SetBooleanFieldRaw(L, "over_window", values.over_window);
}

// The pinch fields keep their last values while no pinch is going on.
void WriteTouchFields(lua_State* L, const TouchState& touch) {
  // Both flags are written before the early return. Otherwise is_pinching would stay true in the
  // script's table after the pinch had ended.
  SetBooleanFieldRaw(L, "was_double_tap", touch.was_double_tap);
  SetBooleanFieldRaw(L, "is_pinching", touch.is_pinching);
  if (!touch.is_pinching) return;
  SetNumberFieldRaw(L, "pinch_start_x1", touch.pinch_start_x1);
  SetNumberFieldRaw(L, "pinch_start_y1", touch.pinch_start_y1);
  SetNumberFieldRaw(L, "pinch_start_x2", touch.pinch_start_x2);
  SetNumberFieldRaw(L, "pinch_start_y2", touch.pinch_start_y2);
  SetNumberFieldRaw(L, "pinch_prev_x1", touch.pinch_prev_x1);
  SetNumberFieldRaw(L, "pinch_prev_y1", touch.pinch_prev_y1);
  SetNumberFieldRaw(L, "pinch_prev_x2", touch.pinch_prev_x2);
  SetNumberFieldRaw(L, "pinch_prev_y2", touch.pinch_prev_y2);
  SetNumberFieldRaw(L, "pinch_x1", touch.pinch_x1);
  SetNumberFieldRaw(L, "pinch_y1", touch.pinch_y1);
  SetNumberFieldRaw(L, "pinch_x2", touch.pinch_x2);
  SetNumberFieldRaw(L, "pinch_y2", touch.pinch_y2);
}

void RegisterMouseTable(lua_State* L) { RegisterEmptyTable(L, "mouse"); }
void RegisterTouchpadTable(lua_State* L) { RegisterEmptyTable(L, "touchpad"); }

// These rows only describe the fields. WriteMouseFields sets them by the same names, so a field
// added, renamed or removed in one place has to be changed in the other.
const ScriptFieldDoc kMouseFields[] = {
    {"x", "the pointer's x in design units, rounded and held to the screen"},
    {"y", "its y, the same way"},
    {"left_click", "the left button was pressed in this frame"},
    {"left_down", "the left button is held (also in the frame of a press and release together)"},
    {"left_up", "the left button was released in this frame"},
    {"right_click", "the same for the right button"},
    {"right_down", "the right button is held"},
    {"right_up", "the right button was released in this frame"},
    {"middle_click", "the same for the middle button"},
    {"middle_down", "the middle button is held"},
    {"middle_up", "the middle button was released in this frame"},
    {"wheel_up", "the wheel was turned up in this frame"},
    {"wheel_down", "the wheel was turned down in this frame"},
    {"over_window", "the pointer is over the game's window (always true in full screen)"},
};

// Kept in step with WriteTouchFields in the same way. Only the first two fields exist before the
// first pinch; the others read as nil until then.
const ScriptFieldDoc kTouchpadFields[] = {
    {"was_double_tap", "a double tap in this frame"},
    {"is_pinching", "a pinch is going on"},
    {"pinch_start_x1", "the first finger's x when the pinch began"},
    {"pinch_start_y1", "its y"},
    {"pinch_start_x2", "the second finger's x when the pinch began"},
    {"pinch_start_y2", "its y"},
    {"pinch_prev_x1", "the first finger's x in the frame before"},
    {"pinch_prev_y1", "its y"},
    {"pinch_prev_x2", "the second finger's x in the frame before"},
    {"pinch_prev_y2", "its y"},
    {"pinch_x1", "the first finger's x now"},
    {"pinch_y1", "its y"},
    {"pinch_x2", "the second finger's x now"},
    {"pinch_y2", "its y"},
};

}  // namespace

// The table is made by RegisterMouseTable and filled by WriteInputTables; this entry joins its
// name, creation and documentation. The field list is a constant at namespace scope, so it stays
// valid after the return.
ScriptGlobal MouseScriptTable() {
  return {.name = "mouse",
          .registration = &RegisterMouseTable,
          .about = "A table the engine writes before every `update`; fields a script adds are left alone.",
          .fields = kMouseFields};
}

ScriptGlobal TouchpadScriptTable() {
  return {.name = "touchpad",
          .registration = &RegisterTouchpadTable,
          .about =
              "A table the engine writes before every `update`. The pinch fields are written only while "
              "pinching and keep their values when the pinch ends.",
          .fields = kTouchpadFields};
}

ScriptFunctionFamily InputScriptFunctions() {
  return {.title = "Input (`input_`, `kbd_`, `mouse_`, `simulate_`)",
          .about =
              "A key is named as in [Key names](#key-names) (`\"A\"`, `\"7\"`, `\"space\"`, `\"enter\"`, "
              "`\"esc\"`, `\"left\"`, `\"f12\"`, ...); an unknown name is never pressed (in developer mode a "
              "warning, once for each script line, names the key meant when it can).",
          .functions = kInputFunctions};
}

// Both tables are filled from one reading of the input state, so they describe the same moment.
// The tables themselves are kept and only their fields are set, which is why a script's own fields
// survive.
void WriteInputTables(lua_State* L) {
  InputTableValues values = GetInputTableValues();
  // The global is looked up on each call, since a script may have assigned something else to the
  // name. When no table is found its fields are skipped, nothing is popped, and the other table is
  // still written.
  if (PushGlobalTableRaw(L, "mouse")) {
    WriteMouseFields(L, values);
    // Takes the table off again; without this the Lua stack would grow with every call.
    lua_pop(L, 1);
  }
  if (PushGlobalTableRaw(L, "touchpad")) {
    WriteTouchFields(L, values.touch);
    lua_pop(L, 1);
  }
}

}  // namespace brio
