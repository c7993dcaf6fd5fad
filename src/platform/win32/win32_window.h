// Win32Window: the engine's one top-level window (class "Brio Engine"): creation in a window or
// over the screen, the window procedure that turns messages into platform events, the borderless
// switch, the pointer, and the WGL context of the OpenGL renderer.
#pragma once

#include <windows.h>

#include <deque>
#include <memory>

#include "platform/platform.h"

namespace brio {

inline constexpr wchar_t kWindowClassName[] = L"Brio Engine";

class Win32Window {
 public:
  // Registers the class and creates the window, shown, painted once and focused; null (with the
  // class unregistered again) when either step fails.
  static std::unique_ptr<Win32Window> Create(const WindowSettings& settings,
                                             std::deque<PlatformEvent>* events);
  ~Win32Window();  // destroys the window and unregisters the class
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  HWND handle() const { return window_; }
  bool Destroy();  // false when the window or the class could not be taken down
  void GetClientSize(int* width, int* height) const;
  void SetBorderless(bool borderless, int client_width, int client_height);
  void SetHardwareCursor(bool arrow);

  bool CreateGLContext();
  void DestroyGLContext();
  void* GetGLProcAddress(const char* name);
  bool SetSwapInterval(int interval);
  void SwapBuffers();

 private:
  Win32Window(const WindowSettings& settings, std::deque<PlatformEvent>* events)
      : settings_(settings), events_(events) {}
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void Queue(PlatformEvent event) { events_->push_back(event); }
  void QueueButton(PlatformEventType type, int button, LPARAM lparam);

  WindowSettings settings_;
  std::deque<PlatformEvent>* events_;
  HWND window_ = nullptr;
  bool class_registered_ = false;
  HICON large_icon_ = nullptr, small_icon_ = nullptr;
  CloseCause close_cause_ = CloseCause::kSystemClose;
  int pointer_x_ = 0, pointer_y_ = 0;  // the last move, where wheel events happen
  HDC device_context_ = nullptr;
  HGLRC gl_context_ = nullptr;
};

// The pointers shared by every window of the run: the arrow and a fully transparent one.
HCURSOR ArrowPointer();
HCURSOR InvisiblePointer();

ScreenRect GetPrimaryScreenRect();
ScreenRect GetDesktopWorkArea();

}  // namespace brio
