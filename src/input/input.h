// Input state: the queue of input events fed by the window layer, the per-frame input step that
// folds them into struck/down/released keys, typed text, mouse buttons, position and dragging.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace brio {

enum class InputEventType : uint8_t {
  kKeyDown = 1,
  kKeyUp = 2,
  kCharacter = 3,
  kButtonDown = 4,
  kButtonUp = 5,
  kWheelUp = 6,
  kWheelDown = 7,
  kMouseMove = 8,
};

// One queue entry. Positions are logical coordinates, converted when the event is queued; wheel
// events carry the position of the last move; keys and characters carry 0, 0.
struct InputEvent {
  InputEventType type = InputEventType::kMouseMove;
  int value = 0;  // key code, character code, or button 1 left, 2 right, 3 middle
  int x = 0, y = 0;
  bool repeat = false;  // key down: the key was already down (auto-repeat)
};

// How window pixels map to logical coordinates. The renderer owns the real geometry; the app copies
// it here every frame. Logical = (window - offset) / scale.
struct PointerGeometry {
  float offset_x = 0, offset_y = 0;
  float scale_x = 1, scale_y = 1;
  int logical_width = 1024, logical_height = 768;
};

struct MouseButtonState {
  bool down = false;   // held
  bool click = false;  // pressed in this frame
  bool up = false;     // released in this frame
};

struct MouseState {
  MouseButtonState left, right, middle;
  bool wheel_up = false, wheel_down = false;  // turned in this frame
  float x = 0, y = 0;                         // logical position plus the mouse offset
  float offset_x = 0, offset_y = 0;
  bool dragging = false;
  bool was_dragging = false;  // stays set after the release until the next left press
  float drag_distance = 0;
  float dragging_threshold = 60;
  bool block_out = false;  // park the pointer outside the screen while the left button is up
  bool over_window = true;
};

// Touch input is never produced on this platform; the fields exist and are reset.
struct TouchState {
  bool was_double_tap = false;
  bool is_pinching = false;
  float pinch_start_x1 = 0, pinch_start_y1 = 0, pinch_start_x2 = 0, pinch_start_y2 = 0;
  float pinch_prev_x1 = 0, pinch_prev_y1 = 0, pinch_prev_x2 = 0, pinch_prev_y2 = 0;
  float pinch_x1 = 0, pinch_y1 = 0, pinch_x2 = 0, pinch_y2 = 0;
};

// What the script tables `mouse` and `touchpad` receive before every update.
struct InputTableValues {
  int mouse_x = 0, mouse_y = 0;  // rounded and clamped to the logical screen
  MouseButtonState left, right, middle;
  bool wheel_up = false, wheel_down = false;
  bool over_window = true;
  TouchState touch;  // the pinch fields are written only while is_pinching
};

// The code no key ever sets: unknown names read as not pressed.
inline constexpr int kNoKey = 255;
inline constexpr int kTypedTextLimit = 40;
inline constexpr float kDefaultDraggingThreshold = 60;

// Brings the whole input system back to its state at process start (nothing queued, position and
// offset 0, every setting at its default). A run starts in that state; tests call it between cases.
void InitInput();

void SetInputScreenGeometry(const PointerGeometry& geometry);
const PointerGeometry& GetInputScreenGeometry();

// What the window procedure does with a key, character, pointer, button or wheel event: queues
// the matching input event (wheel events at the position of the last move). False for the
// window's other events, which are not input.
bool QueueWindowInputEvent(const PlatformEvent& event);

// Converts the window position to logical coordinates and appends the event, if input is enabled.
void QueueInputEvent(InputEventType type, int value, int window_x, int window_y, bool repeat);

// The per-frame input step: this frame's state from the events queued since the last step.
// Full screen (from the configuration) counts as the pointer being over the window.
void UpdateInput();

// Nothing pressed, no typed text, no dragging, threshold back to 60. Keeps the position, the mouse
// offset, was-dragging, the block-out flag, the hardware-cursor choice and the enabled state.
void ResetInput();

// A name scripts give a key, and its key code (the Windows virtual-key number).
struct KeyName {
  std::string_view name;
  int code;
};

// The key table: every name besides the letters and digits, sorted byte-wise.
std::span<const KeyName> GetKeyNames();

// "A".."Z", "0".."9" and "a".."z" (as capitals) by their character; other names from the key table
// (case-sensitive); kNoKey for unknown and empty names.
int KeyCodeFromName(std::string_view name);
// The engine's name of the key an unknown name most likely means: the same name in another case
// ("Enter": "enter") or a common other spelling ("escape": "esc", "return": "enter"); empty when
// there is none.
std::string_view SuggestKeyName(std::string_view unknown);

// Keys, by code; codes outside 0..255 read as not pressed.
bool IsKeyStruck(int code);    // pressed in this frame for the first time
bool IsKeyRepeated(int code);  // pressed in this frame: first press or auto-repeat
bool IsKeyDown(int code);
bool IsKeyReleased(int code);  // released in this frame

// The characters typed in this frame (codes 32..255, at most 40).
std::string_view GetTypedText();

const MouseState& GetMouseState();
// The events the last input step folded into this frame's state, in their order.
std::span<const InputEvent> GetFrameInputEvents();
const TouchState& GetTouchState();

// The current position moves with the offset at once.
void SetMouseOffset(float x, float y);
void SetDraggingThreshold(float distance);
void SetMouseBlockOut(bool block_out);

// Stores the choice and then resets the input state.
void SetInputEnabled(bool enabled);
bool IsInputEnabled();

// The arrow (true) or the invisible pointer over the window; switches the window's pointer at once
// when the choice changes and the window exists.
void SetHardwareCursor(bool arrow);
bool IsHardwareCursor();

InputTableValues GetInputTableValues();

}  // namespace brio
