// The WM_DELETE_WINDOW client message, sent with Xlib to the window SDL created, as a window
// manager does when the title bar's close button is pressed; and the input focus it gives.
#include "x11_window_manager.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace brio::testing {
namespace {

bool GetX11Info(SDL_Window* window, SDL_SysWMinfo* info) {
  SDL_VERSION(&info->version);
  return window && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool SendWindowManagerClose(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!GetX11Info(window, &info)) return false;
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

bool FocusWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!GetX11Info(window, &info)) return false;
  Display* display = info.info.x11.display;
  // Focus can only go to a window that is mapped: wait for the server to show it.
  for (int attempt = 0; attempt < 200; ++attempt) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) &&
        attributes.map_state == IsViewable) {
      XSetInputFocus(display, info.info.x11.window, RevertToParent, CurrentTime);
      XSync(display, False);
      return true;
    }
    usleep(10000);
  }
  return false;
}

}  // namespace brio::testing
