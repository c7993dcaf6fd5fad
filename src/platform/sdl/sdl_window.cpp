// The SDL window and its OpenGL context. SDL's video subsystem is reference-counted: each window
// holds one reference for its lifetime.
#include "platform/sdl/sdl_window.h"

#include <stb_image.h>

namespace brio {
namespace {

// Builds a window in a fixed order (video reference, GL attributes, window, icon) and takes it
// down with the context first and the video reference last. The GL context is made separately, and
// until it exists the calls that need one do nothing or report failure. Full-screen and borderless
// windows take their place from the display rectangles read at the end, which come back as a
// default ScreenRect when SDL cannot supply them.
constexpr int kPrimaryDisplay = 0;

ScreenRect ToScreenRect(const SDL_Rect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

// The attributes must be in place before the window is created.
void RequestGLAttributes(const WindowSettings& settings) {
  // Colour sizes are minimums: 5 + 6 + 5 bits without alpha, or 8 for each of four channels. SDL
  // keeps these attributes globally, so each window sets them afresh rather than inheriting the
  // last one's.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, settings.bit16 ? 5 : 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, settings.bit16 ? 6 : 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, settings.bit16 ? 5 : 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, settings.bit16 ? 0 : 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.depth_bits);
}

// A missing or undecodable icon file leaves the window with the desktop's default icon.
void SetIconFromFile(SDL_Window* window, const std::string& file) {
  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels converts any image to RGBA, which the row pitch below relies on: a
  // 32-pixel row takes 128 bytes.
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!pixels) return;
  // The surface borrows the pixels instead of copying them, so they may be freed only after it.
  // SDL_SetWindowIcon makes its own copy, so both can go once it returns.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
  stbi_image_free(pixels);
}

SDL_Window* CreateSdlWindow(const WindowSettings& settings, bool hidden) {
  Uint32 flags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  if (settings.full_screen) {
    // A window without decoration over the whole screen; the display mode is left alone.
    ScreenRect screen = GetSdlScreenRect();
    return SDL_CreateWindow(settings.title.c_str(), screen.x, screen.y, screen.width, screen.height,
                            flags | SDL_WINDOW_BORDERLESS);
  }
  int centred = SDL_WINDOWPOS_CENTERED_DISPLAY(kPrimaryDisplay);
  return SDL_CreateWindow(settings.title.c_str(), centred, centred, settings.client_width,
                          settings.client_height, flags | SDL_WINDOW_RESIZABLE);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowSettings& settings, bool hidden) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  RequestGLAttributes(settings);
  SDL_Window* window = CreateSdlWindow(settings, hidden);
  if (!window) {
    // No SdlWindow exists yet whose destructor would give the video reference back.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (!settings.icon_file.empty()) SetIconFromFile(window, settings.icon_file);
  return std::unique_ptr<SdlWindow>(new SdlWindow(window));
}

SdlWindow::~SdlWindow() {
  // The context goes while its window still exists, and the window while video is still running.
  DestroyGLContext();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::GetClientSize(int* width, int* height) const { SDL_GetWindowSize(window_, width, height); }

void SdlWindow::SetBorderless(bool borderless, int client_width, int client_height) {
  // Going borderless fills the work area and ignores the client size passed in; that size is used
  // only on the way back to a decorated window.
  if (borderless) {
    ScreenRect work_area = GetSdlWorkArea();
    SDL_SetWindowResizable(window_, SDL_FALSE);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, work_area.x, work_area.y);
    SDL_SetWindowSize(window_, work_area.width, work_area.height);
  } else {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowResizable(window_, SDL_TRUE);
    // The size comes before the position because SDL centres using the current size: 800 wide on a
    // 1920-wide display gives an x offset of 560.
    SDL_SetWindowSize(window_, client_width, client_height);
    int centred = SDL_WINDOWPOS_CENTERED_DISPLAY(kPrimaryDisplay);
    SDL_SetWindowPosition(window_, centred, centred);
  }
  SDL_ShowWindow(window_);
}

bool SdlWindow::CreateGLContext() {
  // A second call keeps the existing context, and with it the GL objects made in it.
  if (gl_context_) return true;
  gl_context_ = SDL_GL_CreateContext(window_);
  return gl_context_ != nullptr;
}

void SdlWindow::DestroyGLContext() {
  if (!gl_context_) return;
  SDL_GL_DeleteContext(gl_context_);
  // Clearing the pointer lets the destructor call this again and lets CreateGLContext make a new
  // context.
  gl_context_ = nullptr;
}

void* SdlWindow::GetGLProcAddress(const char* name) {
  return gl_context_ ? SDL_GL_GetProcAddress(name) : nullptr;
}

bool SdlWindow::SetSwapInterval(int interval) { return gl_context_ && SDL_GL_SetSwapInterval(interval) == 0; }

void SdlWindow::SwapBuffers() {
  if (gl_context_) SDL_GL_SwapWindow(window_);
}

ScreenRect GetSdlScreenRect() {
  SDL_Rect rect{};
  if (SDL_GetDisplayBounds(kPrimaryDisplay, &rect) != 0) return {};
  return ToScreenRect(rect);
}

ScreenRect GetSdlWorkArea() {
  SDL_Rect rect{};
  // Usable bounds leave out the desktop's panels: a 40-pixel bar atop a 1080-high display gives y
  // 40 and height 1040.
  if (SDL_GetDisplayUsableBounds(kPrimaryDisplay, &rect) != 0) return {};
  return ToScreenRect(rect);
}

}  // namespace brio
