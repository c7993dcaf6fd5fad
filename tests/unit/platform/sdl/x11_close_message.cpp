// The WM_DELETE_WINDOW client message, sent with Xlib to the window SDL created, as a window
// manager does when the title bar's close button is pressed.
#include "x11_close_message.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace brio::testing {

bool SendWindowManagerClose(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = info.info.x11.window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, info.info.x11.window, False, NoEventMask, &event);
  XSync(display, False);
  return true;
}

}  // namespace brio::testing
