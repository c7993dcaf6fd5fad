// The SDL platform: each operation of the platform interface on SDL2, the window and its GL
// context in SdlWindow, event translation in SdlEventTranslator.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include "platform/desktop_dialogs.h"
#include "platform/process.h"
#include "platform/sdl/sdl_event_translator.h"
#include "platform/sdl/sdl_window.h"

namespace brio {
namespace {

// How long a key held through a window rebuild may go without a key down (the desktop's
// auto-repeat, which starts within about half a second, or SDL's resynchronisation of the
// modifiers) before it counts as released while the window was gone.
constexpr uint64_t kHeldKeyConfirmationMs = 1500;

}  // namespace

SdlPlatform::SdlPlatform() : translator_(std::make_unique<SdlEventTranslator>()) {
  // Closing the one window is a close request the engine may refuse, not the end of the program.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
  video_started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

SdlPlatform::~SdlPlatform() {
  window_.reset();
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_QuitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
}

// Not SDL_GetTicks: that counts from SDL's start, in 32 bits.
uint64_t SdlPlatform::GetTicks() { return GetSystemMilliseconds(); }

void SdlPlatform::Sleep(uint32_t milliseconds) { SDL_Delay(milliseconds); }

bool SdlPlatform::CreateMainWindow(const WindowSettings& settings) {
  if (!video_started_ || window_) return false;
  window_ = SdlWindow::Create(settings, /*hidden=*/false);
  if (!window_) return false;
  hardware_cursor_ = settings.hardware_cursor;  // a choice made before the window existed
  SDL_ShowCursor(hardware_cursor_ ? SDL_ENABLE : SDL_DISABLE);
  SDL_RaiseWindow(window_->handle());
  SDL_StartTextInput();
  PlatformEvent created;
  created.type = PlatformEventType::kResize;
  window_->GetClientSize(&created.width, &created.height);
  pending_.push_back(created);
  return true;
}

bool SdlPlatform::DestroyMainWindow() {
  if (!window_) return false;
  // What SDL holds for the old window is the player's input: it is taken in first.
  SDL_Event sdl_event;
  while (SDL_PollEvent(&sdl_event)) translator_->Translate(sdl_event, &pending_);
  window_.reset();
  // Destroying the focused window makes SDL release every key it held, and forget them: a key
  // still held would come back as a new press with the next window. Those releases are dropped
  // (nothing was pumped meanwhile, so no real one is among them) and the keys stay held.
  SDL_FlushEvent(SDL_KEYUP);
  translator_->KeepHeldKeysThroughRebuild(SDL_GetTicks64() + kHeldKeyConfirmationMs);
  return true;
}

bool SdlPlatform::HasMainWindow() const { return window_ != nullptr; }

void SdlPlatform::GetClientSize(int* width, int* height) {
  *width = *height = 0;
  if (window_) window_->GetClientSize(width, height);
}

ScreenRect SdlPlatform::GetScreenRect() { return GetSdlScreenRect(); }

ScreenRect SdlPlatform::GetWorkArea() { return GetSdlWorkArea(); }

void SdlPlatform::SetBorderless(bool borderless, int client_width, int client_height) {
  if (window_) window_->SetBorderless(borderless, client_width, client_height);
}

void SdlPlatform::MinimizeMainWindow() {
  if (window_) SDL_MinimizeWindow(window_->handle());
}

void SdlPlatform::SetHardwareCursor(bool arrow) {
  // SDL shows its pointer only over its own windows, so hiding it is the invisible pointer.
  hardware_cursor_ = arrow;
  if (video_started_) SDL_ShowCursor(arrow ? SDL_ENABLE : SDL_DISABLE);
}

void SdlPlatform::MovePointer(int x, int y) {
  if (window_) SDL_WarpMouseInWindow(window_->handle(), x, y);
}

bool SdlPlatform::IsPointerInClientArea() {
  if (!window_) return false;
  int pointer_x = 0, pointer_y = 0, window_x = 0, window_y = 0, width = 0, height = 0;
  SDL_GetGlobalMouseState(&pointer_x, &pointer_y);
  SDL_GetWindowPosition(window_->handle(), &window_x, &window_y);
  window_->GetClientSize(&width, &height);
  return pointer_x >= window_x && pointer_x <= window_x + width && pointer_y >= window_y &&
         pointer_y <= window_y + height;
}

bool SdlPlatform::PollEvent(PlatformEvent* event) {
  translator_->ReleaseExpiredKeys(SDL_GetTicks64(), &pending_);
  SDL_Event sdl_event;
  while (pending_.empty() && SDL_PollEvent(&sdl_event)) {
    translator_->Translate(sdl_event, &pending_);
  }
  if (pending_.empty()) return false;
  *event = pending_.front();
  pending_.pop_front();
  return true;
}

bool SdlPlatform::CreateGLContext() { return window_ && window_->CreateGLContext(); }

void SdlPlatform::DestroyGLContext() {
  if (window_) window_->DestroyGLContext();
}

void* SdlPlatform::GetGLProcAddress(const char* name) {
  return window_ ? window_->GetGLProcAddress(name) : nullptr;
}

bool SdlPlatform::SetSwapInterval(int interval) { return window_ && window_->SetSwapInterval(interval); }

void SdlPlatform::SwapBuffers() {
  if (window_) window_->SwapBuffers();
}

void SdlPlatform::ShowMessageBox(std::string_view title, std::string_view text, MessageBoxIcon icon) {
  Uint32 flags = icon == MessageBoxIcon::kError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  std::string title_text(title), body_text(text);
  if (SDL_ShowSimpleMessageBox(flags, title_text.c_str(), body_text.c_str(),
                               window_ ? window_->handle() : nullptr) != 0) {
    // No desktop to show it on: the text still reaches whoever watches the process.
    WriteDebugOutput("[" + title_text + "] " + body_text + "\n");
  }
}

AbortRetryIgnore SdlPlatform::ShowAbortRetryIgnore(std::string_view title, std::string_view text) {
  // Enter picks Abort, the first button, as Windows does; Escape and a box that cannot be shown
  // answer Ignore, which lets the run go on.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(AbortRetryIgnore::kAbort), "Abort"},
      {0, int(AbortRetryIgnore::kRetry), "Retry"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(AbortRetryIgnore::kIgnore), "Ignore"},
  };
  std::string title_text(title), body_text(text);
  SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                         window_ ? window_->handle() : nullptr,
                         title_text.c_str(),
                         body_text.c_str(),
                         SDL_arraysize(buttons),
                         buttons,
                         nullptr};
  int chosen = int(AbortRetryIgnore::kIgnore);
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    WriteDebugOutput("[" + title_text + "] " + body_text + "\n");
    return AbortRetryIgnore::kIgnore;
  }
  if (chosen < 0) return AbortRetryIgnore::kIgnore;
  return AbortRetryIgnore(chosen);
}

std::optional<std::string> SdlPlatform::InputText(std::string_view title, std::string_view prompt,
                                                  std::string_view initial) {
  return ShowDesktopInputText(title, prompt, initial);
}

std::optional<std::string> SdlPlatform::ChooseFile(const FileDialogRequest& request) {
  return ShowDesktopFileDialog(request);
}

bool SdlPlatform::AcquireSingleInstance(std::string_view product_name) {
  return AcquireSingleInstanceLock(product_name);
}

bool SdlPlatform::OpenUrl(std::string_view url) {
  return StartDetachedProgram("xdg-open", {std::string(url)});
}

bool SdlPlatform::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  return StartDetachedProgram(program, args);
}

}  // namespace brio
