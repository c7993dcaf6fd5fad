// SdlPlatform: the real platform over SDL2 (window, events, OpenGL context, pointer, message
// boxes), with the desktop's dialog programs and program starting without a shell.
#pragma once

#include <deque>
#include <memory>

#include "platform/platform.h"

namespace brio {

class SdlWindow;
class SdlEventTranslator;

class SdlPlatform final : public Platform {
 public:
  // Starts SDL's events and video (the driver as SDL_VIDEODRIVER names it, offscreen included).
  // SDL's SIGINT/SIGTERM handlers stay: they become close requests with the log-off cause.
  SdlPlatform();
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  uint64_t GetTicks() override;
  void Sleep(uint32_t milliseconds) override;

  // Also queues one resize event, as Windows sends a size message while creating a window.
  bool CreateMainWindow(const WindowSettings& settings) override;
  // Keys held now stay held for the next window: they repeat there, never press anew.
  bool DestroyMainWindow() override;
  bool HasMainWindow() const override;
  void GetClientSize(int* width, int* height) override;
  ScreenRect GetScreenRect() override;
  ScreenRect GetWorkArea() override;
  void SetBorderless(bool borderless, int client_width, int client_height) override;
  void MinimizeMainWindow() override;
  void SetHardwareCursor(bool arrow) override;
  void MovePointer(int x, int y) override;
  bool IsPointerInClientArea() override;

  bool PollEvent(PlatformEvent* event) override;

  bool CreateGLContext() override;
  void DestroyGLContext() override;
  void* GetGLProcAddress(const char* name) override;
  bool SetSwapInterval(int interval) override;
  void SwapBuffers() override;

  void ShowMessageBox(std::string_view title, std::string_view text, MessageBoxIcon icon) override;
  AbortRetryIgnore ShowAbortRetryIgnore(std::string_view title, std::string_view text) override;
  std::optional<std::string> InputText(std::string_view title, std::string_view prompt,
                                       std::string_view initial) override;
  std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;

  bool AcquireSingleInstance(std::string_view product_name) override;
  bool OpenUrl(std::string_view url) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;

 private:
  bool video_started_ = false;
  bool hardware_cursor_ = true;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlEventTranslator> translator_;
  std::deque<PlatformEvent> pending_;
};

}  // namespace brio
