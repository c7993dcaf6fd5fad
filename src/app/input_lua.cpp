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
  if (!IsDevMode() || !IsFirstAtCallSite(L, "key name")) return;
  char position[160], where[256], suggestion[64] = "";
  DescribeArgumentPosition(L, 1, position, sizeof position);
  DescribeCallerPosition(L, where, sizeof where);
  std::string_view known = SuggestKeyName(name);
  if (!known.empty())
    std::snprintf(suggestion, sizeof suggestion, "; did you mean \"%.*s\"?", int(known.size()), known.data());
  ReportWarning(report_source::kScriptApi, __LINE__,
                "%s at %s: \"%s\" is not a key name, so that key never reads as pressed%s (warned once for "
                "each line, in developer mode)",
                position, where[0] ? where : "?", name, suggestion);
}

int KeyCodeArgument(lua_State* L) {
  const char* name = OptStringArgument(L, 1);
  int code = KeyCodeFromName(name ? name : "");
  if (code == kNoKey && name && *name) WarnOfUnknownKeyName(L, name);
  return code;
}

// A script coordinate as a window pixel, truncated; out-of-range values are held at the ends of
// the integer range instead of an undefined conversion.
int WindowCoordinateArgument(lua_State* L, int index) {
  lua_Number value = lua_isnumber(L, index) ? lua_tonumber(L, index) : 0;
  if (std::isnan(value)) return 0;
  value = std::trunc(value);
  if (value <= INT_MIN) return INT_MIN;
  if (value >= INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

int PushBoolean(lua_State* L, bool value) {
  lua_pushboolean(L, value);
  return 1;
}

int InputReset(lua_State* L) {
  ResetInput();
  return 0;
}

int InputEnable(lua_State* L) {
  if (lua_isboolean(L, 1)) SetInputEnabled(lua_toboolean(L, 1));
  return PushBoolean(L, IsInputEnabled());
}

int KbdStruck(lua_State* L) { return PushBoolean(L, IsKeyStruck(KeyCodeArgument(L))); }
int KbdRepeat(lua_State* L) { return PushBoolean(L, IsKeyRepeated(KeyCodeArgument(L))); }
int KbdDown(lua_State* L) { return PushBoolean(L, IsKeyDown(KeyCodeArgument(L))); }

int KbdChars(lua_State* L) {
  std::string_view typed = GetTypedText();
  if (typed.empty()) return 0;
  lua_pushlstring(L, typed.data(), typed.size());
  return 1;
}

// There is no on-screen keyboard on this platform.
int KbdShow(lua_State* L) { return 0; }

int MouseHardwareCursor(lua_State* L) {
  if (lua_isboolean(L, 1)) SetHardwareCursor(lua_toboolean(L, 1));
  return 0;
}

int MouseBlockOutNotPressed(lua_State* L) {
  SetMouseBlockOut(!lua_toboolean(L, 1));
  return 0;
}

int MouseSetOffsetXY(lua_State* L) {
  SetMouseOffset(OptNumberArgument(L, 1, 0), OptNumberArgument(L, 2, 0));
  return 0;
}

int MouseSetDraggingThreshold(lua_State* L) {
  SetDraggingThreshold(OptNumberArgument(L, 1, 0));
  return 0;
}

int MouseIsDragging(lua_State* L) { return PushBoolean(L, GetMouseState().dragging); }
int MouseWasDragging(lua_State* L) { return PushBoolean(L, GetMouseState().was_dragging); }

// The simulated events are queued like the window's own (and dropped while input is disabled).
template <InputEventType kType, int kButton>
int SimulateMouse(lua_State* L) {
  QueueInputEvent(kType, kButton, WindowCoordinateArgument(L, 1), WindowCoordinateArgument(L, 2), false);
  return 0;
}

constexpr int kLeftButton = 1;

const ScriptFunction kInputFunctions[] = {
    {"input_reset", Native<&InputReset>},
    {"input_enable", Native<&InputEnable>},
    {"kbd_struck", Native<&KbdStruck>},
    {"kbd_repeat", Native<&KbdRepeat>},
    {"kbd_down", Native<&KbdDown>},
    {"kbd_chars", Native<&KbdChars>},
    {"kbd_show", Native<&KbdShow>},
    {"mouse_hardware_cursor", Native<&MouseHardwareCursor>},
    {"mouse_block_out_not_pressed", Native<&MouseBlockOutNotPressed>},
    {"mouse_set_offset_xy", Native<&MouseSetOffsetXY>},
    {"mouse_set_dragging_threshold", Native<&MouseSetDraggingThreshold>},
    {"mouse_is_dragging", Native<&MouseIsDragging>},
    {"mouse_was_dragging", Native<&MouseWasDragging>},
    {"simulate_mouse_left_down", Native<&SimulateMouse<InputEventType::kButtonDown, kLeftButton>>},
    {"simulate_mouse_left_up", Native<&SimulateMouse<InputEventType::kButtonUp, kLeftButton>>},
    {"simulate_mouse_move", Native<&SimulateMouse<InputEventType::kMouseMove, 0>>},
};

void RegisterEmptyTable(lua_State* L, const char* name) {
  lua_newtable(L);
  lua_setglobal(L, name);
}

void WriteButton(lua_State* L, const MouseButtonState& button, const char* click, const char* down,
                 const char* up) {
  SetBooleanFieldRaw(L, click, button.click);
  SetBooleanFieldRaw(L, down, button.down);
  SetBooleanFieldRaw(L, up, button.up);
}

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

}  // namespace

ScriptFunctionFamily InputScriptFunctions() { return kInputFunctions; }

void RegisterMouseTable(lua_State* L) { RegisterEmptyTable(L, "mouse"); }
void RegisterTouchpadTable(lua_State* L) { RegisterEmptyTable(L, "touchpad"); }

void WriteInputTables(lua_State* L) {
  InputTableValues values = GetInputTableValues();
  if (PushGlobalTableRaw(L, "mouse")) {
    WriteMouseFields(L, values);
    lua_pop(L, 1);
  }
  if (PushGlobalTableRaw(L, "touchpad")) {
    WriteTouchFields(L, values.touch);
    lua_pop(L, 1);
  }
}

}  // namespace brio
