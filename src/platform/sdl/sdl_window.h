// One SDL window with its OpenGL context: placement from the window settings (windowed and
// centred, or covering the screen), icon, borderless restyling and the GL calls.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/platform.h"

namespace brio {

class SdlWindow {
 public:
  // nullptr when SDL's video cannot start or the window cannot be made. A hidden window is never
  // shown: the test platform draws into it under a virtual display.
  static std::unique_ptr<SdlWindow> Create(const WindowSettings& settings, bool hidden);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  uint32_t id() const { return SDL_GetWindowID(window_); }
  void GetClientSize(int* width, int* height) const;
  void SetBorderless(bool borderless, int client_width, int client_height);

  bool CreateGLContext();
  void DestroyGLContext();
  bool HasGLContext() const { return gl_context_ != nullptr; }
  void* GetGLProcAddress(const char* name);
  bool SetSwapInterval(int interval);
  void SwapBuffers();

 private:
  explicit SdlWindow(SDL_Window* window) : window_(window) {}

  SDL_Window* window_;
  SDL_GLContext gl_context_ = nullptr;
};

// The primary screen and its work area (the screen less the desktop's panels); empty rectangles
// when SDL's video is not running.
ScreenRect GetSdlScreenRect();
ScreenRect GetSdlWorkArea();

}  // namespace brio
