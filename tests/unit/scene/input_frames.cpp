// The scene tests' input helpers: the platform's mouse and key events into the input state.
#include "input/input.h"
#include "scene_fixture.h"

namespace brio::testing {

void ResetInputState() { InitInput(); }

void PumpInputFrame(TestPlatform& platform) {
  PlatformEvent event;
  while (platform.PollEvent(&event)) QueueWindowInputEvent(event);
  UpdateInput();
}

}  // namespace brio::testing
