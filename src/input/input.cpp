// The input state of the frame: event queue, per-frame step, reset, key names and readers.
// Fed by the window layer through QueueInputEvent; read by the script functions and the scene.
#include "input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/engine_config.h"
#include "platform/platform.h"

namespace brio {
namespace {

// Turns queued window events into one consistent input state per frame. The window side appends
// events between frames with pointer positions already converted to logical coordinates.
// UpdateInput then clears the one-frame flags, takes over the whole queue, applies its events in
// order and settles position and dragging last. The readers return what the last step left, so
// they give the same answer throughout a frame unless a setter or a reset comes between.
// Everything lives in a single InputSystem object that is accessed without locking.
constexpr int kKeyCount = 256;

// Arrays indexed by key code. The struck and released entries last one frame, while down persists
// until a key-up event or a reset.
struct KeyboardState {
  std::array<uint8_t, kKeyCount> struck{};    // 2 first press, 3 auto-repeat, 0 otherwise
  std::array<uint8_t, kKeyCount> down{};      // 4 while held
  std::array<uint8_t, kKeyCount> released{};  // 1 when released in this frame
};

struct InputSystem {
  // Two arrays used in turn: the window layer appends to `incoming`, the step processes the other.
  std::vector<InputEvent> incoming;
  std::vector<InputEvent> processed;
  PointerGeometry geometry;
  KeyboardState keys;
  std::string typed_text;
  MouseState mouse;
  TouchState touch;
  bool enabled = true;
  bool hardware_cursor = true;
  int last_move_x = 0, last_move_y = 0;  // wheel messages carry no position: the last move's is used
};

// The state is built on first use, so it does not depend on the initialisation order of other
// globals.
InputSystem& Input() {
  static InputSystem input;
  return input;
}

// The names scripts use for keys, in the Windows virtual-key numbering; sorted byte-wise once,
// before the first lookup.
const std::array<KeyName, 61>& SortedKeyNames() {
  // The array size must match the number of entries: too many do not compile, and too few leave
  // empty names that sort to the front. The names view string literals, so views handed out from
  // this table stay valid.
  static const std::array<KeyName, 61> names = [] {
    // clang-format off
    std::array<KeyName, 61> table{{
        {"backspace", 8}, {"tab", 9},        {"ncenter", 12},     {"enter", 13},
        {"shift", 16},    {"lshift", 160},   {"rshift", 161},     {"ctrl", 17},
        {"lctrl", 162},   {"rctrl", 163},    {"alt", 18},         {"lalt", 164},
        {"ralt", 165},    {"pause", 19},     {"android_back", 136}, {"capslock", 20},
        {"esc", 27},      {"space", 32},     {"pageup", 33},      {"pagedn", 34},
        {"end", 35},      {"home", 36},      {"left", 37},        {"up", 38},
        {"right", 39},    {"down", 40},      {"print", 42},       {"colon", 186},
        {"tilde", 192},   {"backslash", 220}, {"ins", 45},        {"del", 46},
        {"n0", 96},       {"n1", 97},        {"n2", 98},          {"n3", 99},
        {"n4", 100},      {"n5", 101},       {"n6", 102},         {"n7", 103},
        {"n8", 104},      {"n9", 105},       {"nasterisk", 106},  {"nplus", 107},
        {"android_menu", 137}, {"nenter", 108}, {"nminus", 109},  {"ndel", 110},
        {"nslash", 111},  {"f1", 112},       {"f2", 113},         {"f3", 114},
        {"f4", 115},      {"f5", 116},       {"f6", 117},         {"f7", 118},
        {"f8", 119},      {"f9", 120},       {"f10", 121},        {"f11", 122},
        {"f12", 123},
    }};
    // clang-format on
    std::sort(table.begin(), table.end(), [](const KeyName& a, const KeyName& b) { return a.name < b.name; });
    return table;
  }();
  return names;
}

// Window pixels to a logical coordinate, truncated. A degenerate geometry (zero scale while the
// window is minimised, say) must not turn into an out-of-range integer conversion.
int ToLogical(int window, float offset, float scale) {
  // With offset 50 and scale 0.5, window pixel 150 becomes (150 - 50) / 0.5 = 200.
  float logical = (float(window) - offset) / scale;
  if (!std::isfinite(logical)) return 0;
  // The clamp is done in double because float cannot represent INT_MAX exactly; it would round up
  // to a value that no longer fits an int.
  return int(std::clamp(double(std::trunc(logical)), double(INT_MIN), double(INT_MAX)));
}

// Buttons and moves set the mouse position of the input state. Wheel events only carry the
// pointer's position along, for the scene's hit tests.
bool MovesMouse(InputEventType type) {
  return type == InputEventType::kButtonDown || type == InputEventType::kButtonUp ||
         type == InputEventType::kMouseMove;
}

bool CarriesPosition(InputEventType type) {
  return MovesMouse(type) || type == InputEventType::kWheelUp || type == InputEventType::kWheelDown;
}

// Points into the given mouse state, so changes through the result take effect there. Other button
// numbers give null, which ApplyButton ignores.
MouseButtonState* ButtonByNumber(MouseState& mouse, int button) {
  switch (button) {
    case 1:
      return &mouse.left;
    case 2:
      return &mouse.right;
    case 3:
      return &mouse.middle;
    default:
      return nullptr;
  }
}

// Guards the array accesses below; codes outside 0..255 are dropped when applied and read as not
// pressed.
bool IsKeyCode(int code) { return code >= 0 && code < kKeyCount; }

// Has to run before the new events are applied, because it wipes the same one-frame flags they
// set. Held keys are left alone.
void BeginFrame(InputSystem& input) {
  input.keys.struck.fill(0);
  input.keys.released.fill(0);
  // A button released last frame (possibly pressed in that same frame) stops being held now.
  for (MouseButtonState* button : {&input.mouse.left, &input.mouse.right, &input.mouse.middle}) {
    if (button->up) button->down = false;
    button->click = false;
    button->up = false;
  }
  input.typed_text.clear();
  input.mouse.wheel_up = input.mouse.wheel_down = false;
}

void ApplyKey(KeyboardState& keys, const InputEvent& event) {
  if (!IsKeyCode(event.value)) return;
  if (event.type == InputEventType::kKeyDown) {
    // The two values let IsKeyStruck report the first press alone, while IsKeyRepeated accepts
    // both.
    keys.struck[event.value] = event.repeat ? 3 : 2;
    keys.down[event.value] = 4;
  } else {
    keys.released[event.value] = 1;
    // Unlike a mouse button, a key tapped within one frame does not read as held: it ends with
    // struck 2, released 1 and down 0.
    keys.down[event.value] = 0;
  }
}

void ApplyButton(MouseState& mouse, const InputEvent& event) {
  MouseButtonState* button = ButtonByNumber(mouse, event.value);
  if (!button) return;
  if (event.type == InputEventType::kButtonDown) {
    button->click = true;
    button->down = true;
  } else {
    button->up = true;
    // A press and release inside one frame stay visible as held until the next frame.
    if (!button->click) button->down = false;
  }
}

void ApplyEvent(InputSystem& input, const InputEvent& event) {
  switch (event.type) {
    case InputEventType::kKeyDown:
    case InputEventType::kKeyUp:
      ApplyKey(input.keys, event);
      break;
    case InputEventType::kCharacter:
      // Control characters below 32, such as backspace, are left out of the text. Once 40
      // characters are stored, the rest of the frame's typing is dropped.
      if (int(input.typed_text.size()) < kTypedTextLimit && event.value >= 32 && event.value <= 255) {
        // One byte per character: code 233 is stored as the single byte 0xE9, not as UTF-8.
        input.typed_text.push_back(char(event.value));
      }
      break;
    case InputEventType::kButtonDown:
    case InputEventType::kButtonUp:
      ApplyButton(input.mouse, event);
      break;
    case InputEventType::kWheelUp:
      input.mouse.wheel_up = true;
      break;
    case InputEventType::kWheelDown:
      input.mouse.wheel_down = true;
      break;
    case InputEventType::kMouseMove:
      break;
  }
}

// Moves the position to the last event position and measures the left-button drag.
void UpdatePosition(MouseState& mouse, float event_x, float event_y) {
  // The stored position includes the script's offset; SetMouseOffset relies on this to shift it
  // later.
  float new_x = event_x + mouse.offset_x;
  float new_y = event_y + mouse.offset_y;
  // The frame of the press is left out, so the jump to the place of the press does not count as
  // dragging.
  if (mouse.left.down && !mouse.left.click) {
    float dx = new_x - mouse.x, dy = new_y - mouse.y;
    // Adds up the path length rather than the distance from the press. With the threshold at 60,
    // steps of 40 and then 30 make 70 and start a drag, even if the second step goes back; exactly
    // 60 does not.
    mouse.drag_distance += std::sqrt(dx * dx + dy * dy);
    if (mouse.drag_distance > mouse.dragging_threshold) mouse.dragging = mouse.was_dragging = true;
  }
  mouse.x = new_x;
  mouse.y = new_y;
}

// Parks the position just outside the logical screen and the system pointer with it, so that
// nothing is under the mouse while the left button is up.
void ApplyBlockOut(InputSystem& input) {
  const PointerGeometry& g = input.geometry;
  input.mouse.x = float(g.logical_width);
  input.mouse.y = float(g.logical_height);
  // The inverse of ToLogical: width 1024 at scale 2 with offset 10 puts the pointer at window x
  // 2058.
  GetPlatform().MovePointer(int(g.scale_x * g.logical_width + g.offset_x),
                            int(g.scale_y * g.logical_height + g.offset_y));
}

// Rounds a position to the logical pixel the scripts see, inside the logical screen. A script can
// make the offset anything (even not a number), so the conversion is kept in range first.
int RoundAndClamp(float value, int limit) {
  if (!std::isfinite(value)) return 0;
  // For a limit of 1024, 9.6 gives 10, while 1023.7 rounds to 1024 and is held at 1023. The inner
  // max keeps the upper bound from falling below the lower one when the limit is 0, which
  // std::clamp requires.
  return int(std::clamp(std::trunc(double(value) + 0.5), 0.0, double(std::max(0, limit - 1))));
}

}  // namespace

void InitInput() {
  InputSystem& input = Input();
  input.incoming.clear();
  input.processed.clear();
  input.geometry = {};
  input.keys = {};
  input.typed_text.clear();
  input.mouse = {};
  input.touch = {};
  input.enabled = true;
  input.hardware_cursor = true;
  input.last_move_x = input.last_move_y = 0;
}

bool QueueWindowInputEvent(const PlatformEvent& event) {
  InputSystem& input = Input();
  switch (event.type) {
    case PlatformEventType::kKeyDown:
      QueueInputEvent(InputEventType::kKeyDown, event.key, 0, 0, event.repeat);
      return true;
    case PlatformEventType::kKeyUp:
      QueueInputEvent(InputEventType::kKeyUp, event.key, 0, 0, false);
      return true;
    case PlatformEventType::kCharacter:
      // Characters above 255 are not queued, but the event still counts as input and returns true.
      if (event.character <= 255) QueueInputEvent(InputEventType::kCharacter, event.character, 0, 0, false);
      return true;
    case PlatformEventType::kMouseMove:
      // Remembered before the enabled check in QueueInputEvent, so the wheel position stays
      // current even while input is disabled.
      input.last_move_x = event.x;
      input.last_move_y = event.y;
      QueueInputEvent(InputEventType::kMouseMove, 0, event.x, event.y, false);
      return true;
    case PlatformEventType::kButtonDown:
      QueueInputEvent(InputEventType::kButtonDown, event.button, event.x, event.y, false);
      return true;
    case PlatformEventType::kButtonUp:
      QueueInputEvent(InputEventType::kButtonUp, event.button, event.x, event.y, false);
      return true;
    case PlatformEventType::kWheel:
      QueueInputEvent(event.wheel_delta > 0 ? InputEventType::kWheelUp : InputEventType::kWheelDown, 0,
                      input.last_move_x, input.last_move_y, false);
      return true;
    default:
      return false;
  }
}

void SetInputScreenGeometry(const PointerGeometry& geometry) { Input().geometry = geometry; }

const PointerGeometry& GetInputScreenGeometry() { return Input().geometry; }

void QueueInputEvent(InputEventType type, int value, int window_x, int window_y, bool repeat) {
  InputSystem& input = Input();
  if (!input.enabled) return;
  InputEvent event{type, value, 0, 0, repeat};
  if (CarriesPosition(type)) {
    // Converted with the geometry in force now; a later geometry change does not move events
    // already queued.
    event.x = ToLogical(window_x, input.geometry.offset_x, input.geometry.scale_x);
    event.y = ToLogical(window_y, input.geometry.offset_y, input.geometry.scale_y);
  }
  input.incoming.push_back(event);
}

void UpdateInput() {
  InputSystem& input = Input();
  MouseState& mouse = input.mouse;
  BeginFrame(input);

  // The old events must go before the swap, or they would land in the incoming queue and be
  // applied again next frame. Swapping also lets both vectors keep their memory.
  input.processed.clear();
  std::swap(input.incoming, input.processed);
  // Points into the processed list, which stays unchanged for the rest of the step. Just the last
  // position counts, so several moves in one frame are measured as one straight step.
  const InputEvent* last_positioned = nullptr;
  for (const InputEvent& event : input.processed) {
    ApplyEvent(input, event);
    if (MovesMouse(event.type)) last_positioned = &event;
  }

  // A new press ends the previous drag, including was_dragging, before the position is updated.
  if (mouse.left.click) mouse.dragging = mouse.was_dragging = false;
  if (last_positioned) UpdatePosition(mouse, float(last_positioned->x), float(last_positioned->y));
  // Leaves was_dragging set, so a script can still tell after the release that it ended a drag.
  if (!mouse.left.down) {
    mouse.drag_distance = 0;
    mouse.dragging = false;
  }
  // The frame of the release is skipped so that scripts see the button come up at its real
  // position; parking starts in the next frame.
  if (mouse.block_out && !mouse.left.down && !mouse.left.up) ApplyBlockOut(input);
  mouse.over_window = GetEngineConfig().full_screen || GetPlatform().IsPointerInClientArea();
}

// Events still waiting in the incoming queue are not removed; the next UpdateInput applies them.
void ResetInput() {
  InputSystem& input = Input();
  input.keys = {};
  input.typed_text.clear();
  MouseState& mouse = input.mouse;
  mouse.left = mouse.right = mouse.middle = {};
  mouse.wheel_up = mouse.wheel_down = false;
  mouse.dragging = false;
  mouse.drag_distance = 0;
  mouse.dragging_threshold = kDefaultDraggingThreshold;
  input.touch.was_double_tap = false;
  input.touch.is_pinching = false;
}

std::span<const KeyName> GetKeyNames() { return SortedKeyNames(); }

int KeyCodeFromName(std::string_view name) {
  if (name.empty()) return kNoKey;
  if (name.size() == 1) {
    char c = name[0];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return c;
    // Letters share the code of their capital: "a" gives 65, the same as "A".
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  }
  const auto& names = SortedKeyNames();
  auto found = std::lower_bound(names.begin(), names.end(), name,
                                [](const KeyName& entry, std::string_view n) { return entry.name < n; });
  // The search returns the first name not less than the wanted one, so the match itself still has
  // to be checked.
  return (found != names.end() && found->name == name) ? found->code : kNoKey;
}

std::string_view SuggestKeyName(std::string_view unknown) {
  // clang-format off
  static constexpr std::pair<std::string_view, std::string_view> kOtherSpellings[] = {
      {"escape", "esc"},      {"return", "enter"},   {"spacebar", "space"},  {"pagedown", "pagedn"},
      {"pgdn", "pagedn"},     {"pgup", "pageup"},    {"insert", "ins"},      {"delete", "del"},
      {"control", "ctrl"},    {"lcontrol", "lctrl"}, {"rcontrol", "rctrl"},  {"backquote", "tilde"},
      {"grave", "tilde"},     {"caps", "capslock"},
  };
  // clang-format on
  std::string lower(unknown);
  // The cast matters because std::tolower is undefined for negative char values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower != unknown && KeyCodeFromName(lower) != kNoKey) {
    for (const KeyName& key : SortedKeyNames()) {
      // Returns the table's own name, since a view of the local lowercase copy would dangle.
      if (key.name == lower) return key.name;
    }
  }
  // Compared in lowercase too, so "Escape" also leads to "esc".
  for (const auto& [spelling, name] : kOtherSpellings) {
    if (spelling == lower) return name;
  }
  return {};
}

bool IsKeyStruck(int code) { return IsKeyCode(code) && Input().keys.struck[code] == 2; }
bool IsKeyRepeated(int code) { return IsKeyCode(code) && Input().keys.struck[code] != 0; }
bool IsKeyDown(int code) { return IsKeyCode(code) && Input().keys.down[code] != 0; }
bool IsKeyReleased(int code) { return IsKeyCode(code) && Input().keys.released[code] != 0; }

// The view is valid until the next input step or reset clears the text.
std::string_view GetTypedText() { return Input().typed_text; }

// The span is valid until the next UpdateInput, which empties and swaps the list behind it.
std::span<const InputEvent> GetFrameInputEvents() { return Input().processed; }

const MouseState& GetMouseState() { return Input().mouse; }
const TouchState& GetTouchState() { return Input().touch; }

void SetMouseOffset(float x, float y) {
  MouseState& mouse = Input().mouse;
  // Replaces the old offset with the new one: at x 100 with offset 10, a new offset of 25 gives
  // 115.
  mouse.x += x - mouse.offset_x;
  mouse.y += y - mouse.offset_y;
  mouse.offset_x = x;
  mouse.offset_y = y;
}

void SetDraggingThreshold(float distance) { Input().mouse.dragging_threshold = distance; }

void SetMouseBlockOut(bool block_out) { Input().mouse.block_out = block_out; }

void SetInputEnabled(bool enabled) {
  Input().enabled = enabled;
  ResetInput();
}

bool IsInputEnabled() { return Input().enabled; }

void SetHardwareCursor(bool arrow) {
  InputSystem& input = Input();
  if (input.hardware_cursor == arrow) return;
  input.hardware_cursor = arrow;
  // Without a main window just the stored choice changes.
  if (GetPlatform().HasMainWindow()) GetPlatform().SetHardwareCursor(arrow);
}

bool IsHardwareCursor() { return Input().hardware_cursor; }

// Returns a copy for the scripts; the stored position keeps its fraction, so rounding does not
// build up in the drag distance.
InputTableValues GetInputTableValues() {
  const InputSystem& input = Input();
  const MouseState& mouse = input.mouse;
  InputTableValues values;
  values.mouse_x = RoundAndClamp(mouse.x, input.geometry.logical_width);
  values.mouse_y = RoundAndClamp(mouse.y, input.geometry.logical_height);
  values.left = mouse.left;
  values.right = mouse.right;
  values.middle = mouse.middle;
  values.wheel_up = mouse.wheel_up;
  values.wheel_down = mouse.wheel_down;
  values.over_window = mouse.over_window;
  values.touch = input.touch;
  return values;
}

}  // namespace brio
