// The scene tests' input helpers: the platform's mouse and key events into the input state.
#include "app/input.h"
#include "scene_fixture.h"

namespace brio::testing {

namespace {
int last_x = 0, last_y = 0;  // where the pointer was last seen: wheel events carry no place
}  // namespace

void ResetInputState() {
  InitInput();
  last_x = last_y = 0;
}

void PumpInputFrame(TestPlatform& platform) {
  PlatformEvent event;
  while (platform.PollEvent(&event)) {
    switch (event.type) {
      case PlatformEventType::kMouseMove:
        last_x = event.x;
        last_y = event.y;
        QueueInputEvent(InputEventType::kMouseMove, 0, event.x, event.y, false);
        break;
      case PlatformEventType::kButtonDown:
        QueueInputEvent(InputEventType::kButtonDown, event.button, event.x, event.y, false);
        break;
      case PlatformEventType::kButtonUp:
        QueueInputEvent(InputEventType::kButtonUp, event.button, event.x, event.y, false);
        break;
      case PlatformEventType::kWheel:
        QueueInputEvent(event.wheel_delta > 0 ? InputEventType::kWheelUp : InputEventType::kWheelDown, 0,
                        last_x, last_y, false);
        break;
      case PlatformEventType::kKeyDown:
        QueueInputEvent(InputEventType::kKeyDown, event.key, 0, 0, event.repeat);
        break;
      case PlatformEventType::kKeyUp:
        QueueInputEvent(InputEventType::kKeyUp, event.key, 0, 0, false);
        break;
      default:
        break;
    }
  }
  UpdateInput();
}

}  // namespace brio::testing
