// The Win32 platform: each operation of the platform interface on Win32; the window, its procedure
// and its WGL context are in Win32Window, the boxes and dialogs in win32_dialogs.
#include "platform/win32/win32_platform.h"

#include <objbase.h>
#include <shellapi.h>

#include "platform/process.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window.h"

namespace brio {
namespace {

// Looked up at run time: systems before Vista do not have it.
void MarkProcessDpiAware() {
  using SetDpiAwareFunction = BOOL(WINAPI*)();
  // Takes no reference on the library, so there is nothing to release.
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  auto set_dpi_aware = reinterpret_cast<SetDpiAwareFunction>(
      reinterpret_cast<void*>(user32 ? GetProcAddress(user32, "SetProcessDPIAware") : nullptr));
  if (set_dpi_aware) set_dpi_aware();
}

}  // namespace

// DPI awareness has to be set before the process makes its first window, so it comes first here.
Win32Platform::Win32Platform() {
  MarkProcessDpiAware();
  // Success includes the case where COM was already started on this thread, which needs its own
  // CoUninitialize as well. A failed start must not be balanced, hence the flag.
  com_started_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

Win32Platform::~Win32Platform() {
  // The window holds a pointer to pending_, which is declared after window_ and so would be
  // destroyed before it. Resetting here ends the window while the queue, and COM, still exist.
  window_.reset();
  if (com_started_) CoUninitialize();
}

uint64_t Win32Platform::GetTicks() { return GetSystemMilliseconds(); }

// The leading :: picks the system's function; without it the method would call itself.
void Win32Platform::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

bool Win32Platform::CreateMainWindow(const WindowSettings& settings) {
  // One window at a time: the old one must be destroyed before another is made.
  if (window_) return false;
  WindowSettings chosen = settings;
  // An arrow turned off earlier stays off: a stored false with a requested true gives false. The
  // combined value is stored only once the window exists.
  chosen.hardware_cursor = hardware_cursor_ && settings.hardware_cursor;
  window_ = Win32Window::Create(chosen, &pending_);
  if (!window_) return false;
  hardware_cursor_ = chosen.hardware_cursor;
  return true;
}

bool Win32Platform::DestroyMainWindow() {
  if (!window_) return false;
  bool destroyed = window_->Destroy();
  // The window object goes even when Destroy reports failure, so HasMainWindow is false
  // afterwards. Events already queued stay in pending_.
  window_.reset();
  return destroyed;
}

bool Win32Platform::HasMainWindow() const { return window_ != nullptr; }

void Win32Platform::GetClientSize(int* width, int* height) {
  *width = *height = 0;
  // Without a window the caller gets the zeros set above.
  if (window_) window_->GetClientSize(width, height);
}

ScreenRect Win32Platform::GetScreenRect() { return GetPrimaryScreenRect(); }

ScreenRect Win32Platform::GetWorkArea() { return GetDesktopWorkArea(); }

void Win32Platform::SetBorderless(bool borderless, int client_width, int client_height) {
  if (window_) window_->SetBorderless(borderless, client_width, client_height);
}

void Win32Platform::MinimizeMainWindow() {
  if (window_) ShowWindow(window_->handle(), SW_MINIMIZE);
}

void Win32Platform::SetHardwareCursor(bool arrow) {
  hardware_cursor_ = arrow;  // also for a window made later (a full-screen toggle keeps it)
  if (window_) window_->SetHardwareCursor(arrow);
}

void Win32Platform::MovePointer(int x, int y) {
  if (!window_) return;
  // x and y are relative to the client area, while SetCursorPos takes screen coordinates.
  POINT at{x, y};
  ClientToScreen(window_->handle(), &at);
  SetCursorPos(at.x, at.y);
}

bool Win32Platform::IsPointerInClientArea() {
  if (!window_) return false;
  POINT at{};
  RECT client{};
  if (!GetCursorPos(&at) || !ScreenToClient(window_->handle(), &at) ||
      !GetClientRect(window_->handle(), &client)) {
    return false;
  }
  // The client rectangle starts at 0, 0, so right and bottom are its width and height: in an area
  // 800 wide, x = 800 still counts as inside.
  return at.x >= 0 && at.y >= 0 && at.x <= client.right && at.y <= client.bottom;  // edges included
}

// Messages of every window of the thread are dispatched (the window procedure queues events);
// the quit message ends nothing here, the engine's loop decides.
bool Win32Platform::PollEvent(PlatformEvent* event) {
  MSG message;
  // Messages are read only while the queue is empty. One dispatched message may queue several
  // events; later calls hand those out in order before another message is taken.
  while (pending_.empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // Turns key presses into character messages, which are posted and come through this loop in
    // turn.
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // False means there is nothing to report for now; the call does not wait.
  if (pending_.empty()) return false;
  *event = pending_.front();
  pending_.pop_front();
  return true;
}

bool Win32Platform::CreateGLContext() { return window_ && window_->CreateGLContext(); }

void Win32Platform::DestroyGLContext() {
  if (window_) window_->DestroyGLContext();
}

void* Win32Platform::GetGLProcAddress(const char* name) {
  // Null without a window, so a caller must test the result before calling through it.
  return window_ ? window_->GetGLProcAddress(name) : nullptr;
}

bool Win32Platform::SetSwapInterval(int interval) { return window_ && window_->SetSwapInterval(interval); }

void Win32Platform::SwapBuffers() {
  if (window_) window_->SwapBuffers();
}

void Win32Platform::ShowMessageBox(std::string_view title, std::string_view text, MessageBoxIcon icon) {
  // Without a window the box has no owner, so messages can be shown before the window is made or
  // after it is gone. With one, the window is disabled while the box is open.
  ShowWin32MessageBox(window_ ? window_->handle() : nullptr, title, text, icon);
}

AbortRetryIgnore Win32Platform::ShowAbortRetryIgnore(std::string_view title, std::string_view text) {
  return ShowWin32AbortRetryIgnore(window_ ? window_->handle() : nullptr, title, text);
}

std::optional<std::string> Win32Platform::InputText(std::string_view title, std::string_view prompt,
                                                    std::string_view initial) {
  return ShowWin32InputText(window_ ? window_->handle() : nullptr, title, prompt, initial);
}

std::optional<std::string> Win32Platform::ChooseFile(const FileDialogRequest& request) {
  return ShowWin32FileDialog(window_ ? window_->handle() : nullptr, request);
}

// Another instance is running when a top-level window of our class has the product's title.
bool Win32Platform::AcquireSingleInstance(std::string_view product_name) {
  // Nothing is reserved by this check. It must run before this process makes its own window with
  // that title, since that window would be found as well.
  return FindWindowW(kWindowClassName, Utf8ToWide(product_name).c_str()) == nullptr;
}

bool Win32Platform::OpenUrl(std::string_view url) {
  // A string_view need not end in a null, which the system call requires, so the address is
  // copied.
  std::string address(url);
  HINSTANCE result = ShellExecuteA(window_ ? window_->handle() : nullptr, "open", address.c_str(), nullptr,
                                   nullptr, SW_SHOWNORMAL);
  // The returned value is no real handle: above 32 means success, and lower values are error
  // codes.
  return intptr_t(result) > 32;
}

bool Win32Platform::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  return StartDetachedProgram(program, args);
}

std::vector<std::string> GetCommandLineArguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> utf8;
  // Starts at 1 to skip the program name. If the split failed, the null pointer ends the loop at
  // once and the list stays empty.
  for (int i = 1; arguments && i < count; ++i) utf8.push_back(WideToUtf8(arguments[i]));
  // The pointers and their strings are one block, freed by one call; a null pointer is accepted.
  LocalFree(arguments);
  return utf8;
}

// The caller gets the HWND as a plain pointer, valid only until the window is destroyed.
void* Win32Platform::GetNativeWindow() { return window_ ? window_->handle() : nullptr; }

}  // namespace brio
