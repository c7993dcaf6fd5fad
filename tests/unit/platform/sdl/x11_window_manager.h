// What an X window manager does to an SDL window, done with Xlib for tests that run without one:
// the close button's message, and the keyboard focus given to a new window.
// Kept apart from the tests because Xlib's macros clash with GoogleTest's names.
#pragma once

#include <SDL.h>

namespace brio::testing {

// False when the window is not an X11 window.
bool SendWindowManagerClose(SDL_Window* window);
// Gives the window the keyboard focus once it is on the screen; false when it is not an X11
// window or does not get there.
bool FocusWindow(SDL_Window* window);

}  // namespace brio::testing
