// The scene graph's view of the frame's input: this frame's mouse events and the mouse state,
// the only part of the input library the scene reads.
#pragma once

#include <vector>

namespace brio {

enum class SceneMouseEventKind { kButtonDown, kButtonUp, kWheelUp, kWheelDown };

struct SceneMouseEvent {
  SceneMouseEventKind kind;
  int button = 0;  // 1 left, 2 right, 3 middle; 0 for the wheel
  float x = 0, y = 0;
};

struct SceneMouse {
  float x = 0, y = 0;                // logical position plus the mouse offset
  float offset_x = 0, offset_y = 0;  // the offset scripts set
  bool left_down = false, right_down = false;
  bool left_up = false, right_up = false;
};

// The button and wheel events of this frame's input list, in order.
std::vector<SceneMouseEvent> FrameMouseEvents();
SceneMouse CurrentMouse();
// Whether F5, the key that shows the hit areas in developer mode, is held.
bool IsAreaDebugKeyDown();

}  // namespace brio
