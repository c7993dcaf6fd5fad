// Win32Platform: the real platform on Windows: the window of class "Brio Engine" with its message
// pump, the WGL context, the pointer, message boxes and dialogs, the single-instance check by
// window, and the shell for web pages and other programs.
#pragma once

#include <deque>
#include <memory>

#include "platform/platform.h"

namespace brio {

class Win32Window;

class Win32Platform final : public Platform {
 public:
  // Marks the process DPI-aware where the system offers it and starts the component runtime.
  Win32Platform();
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  uint64_t GetTicks() override;
  void Sleep(uint32_t milliseconds) override;

  bool CreateMainWindow(const WindowSettings& settings) override;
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

  void* GetNativeWindow() override;

 private:
  bool com_started_ = false;
  bool hardware_cursor_ = true;
  std::unique_ptr<Win32Window> window_;
  std::deque<PlatformEvent> pending_;  // what the window procedure queued
};

// The process's command-line arguments after the program name, in UTF-8 (the C runtime's argv is
// in the system's code page, which cannot hold every file name).
std::vector<std::string> GetCommandLineArguments();

}  // namespace brio
