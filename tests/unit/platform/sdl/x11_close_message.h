// Sends an SDL window the message an X window manager sends when its close button is pressed.
// Kept apart from the tests because Xlib's macros clash with GoogleTest's names.
#pragma once

#include <SDL.h>

namespace brio::testing {

// False when the window is not an X11 window.
bool SendWindowManagerClose(SDL_Window* window);

}  // namespace brio::testing
