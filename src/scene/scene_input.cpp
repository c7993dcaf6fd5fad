// The scene graph's reading of the input state: events and mouse state translated from the
// input library's types.
#include "scene/scene_input.h"

#include "input/input.h"
#include "input/key_codes.h"

namespace brio {

// Translates the input library's event list and mouse state into the scene's own plain types,
// returned by value so that callers keep a snapshot of the frame.
std::vector<SceneMouseEvent> FrameMouseEvents() {
  std::vector<SceneMouseEvent> events;
  for (const InputEvent& event : GetFrameInputEvents()) {
    SceneMouseEventKind kind;
    switch (event.type) {
      case InputEventType::kButtonDown:
        kind = SceneMouseEventKind::kButtonDown;
        break;
      case InputEventType::kButtonUp:
        kind = SceneMouseEventKind::kButtonUp;
        break;
      case InputEventType::kWheelUp:
        kind = SceneMouseEventKind::kWheelUp;
        break;
      case InputEventType::kWheelDown:
        kind = SceneMouseEventKind::kWheelDown;
        break;
      default:
        // Continues the outer loop, so other events are dropped and kind is set whenever the push
        // below is reached.
        continue;
    }
    events.push_back({kind, event.value, float(event.x), float(event.y)});
  }
  return events;
}

SceneMouse CurrentMouse() {
  const MouseState& mouse = GetMouseState();
  // Filled by position: the order must match SceneMouse's fields, with both down flags before both
  // up flags.
  return {mouse.x,         mouse.y,          mouse.offset_x, mouse.offset_y,
          mouse.left.down, mouse.right.down, mouse.left.up,  mouse.right.up};
}

bool IsAreaDebugKeyDown() { return IsKeyDown(kKeyF5); }

}  // namespace brio
