// The current-platform accessor and the fallback platform used before a real one is current.
#include "platform/platform.h"

#include <cstdio>
#include <ctime>

namespace brio {
namespace {

// Used before a real platform is made current and by tools: real clock, no window, boxes printed.
class FallbackPlatform final : public Platform {
 public:
  uint64_t GetTicks() override { return GetSystemMilliseconds(); }
  void Sleep(uint32_t milliseconds) override { SleepMilliseconds(milliseconds); }
  bool CreateMainWindow(const WindowSettings&) override { return false; }
  bool DestroyMainWindow() override { return false; }
  bool HasMainWindow() const override { return false; }
  // Both sizes are written even without a window, so the caller never reads unset values, but code
  // that divides by them must allow for zero.
  void GetClientSize(int* width, int* height) override { *width = *height = 0; }
  ScreenRect GetScreenRect() override { return {}; }
  ScreenRect GetWorkArea() override { return {}; }
  void SetBorderless(bool, int, int) override {}
  void MinimizeMainWindow() override {}
  void SetHardwareCursor(bool) override {}
  void MovePointer(int, int) override {}
  bool IsPointerInClientArea() override { return false; }
  // Leaves `event` untouched; a loop that polls until false ends at once.
  bool PollEvent(PlatformEvent*) override { return false; }
  bool CreateGLContext() override { return false; }
  void DestroyGLContext() override {}
  void* GetGLProcAddress(const char*) override { return nullptr; }
  bool SetSwapInterval(int) override { return false; }
  void SwapBuffers() override {}
  void ShowMessageBox(std::string_view title, std::string_view text, MessageBoxIcon) override {
    // A string_view need not end in a null byte, so each length is passed as the precision.
    std::fprintf(stderr, "[%.*s] %.*s\n", int(title.size()), title.data(), int(text.size()), text.data());
  }
  // Nobody can be asked here, so the text goes to standard error through ShowMessageBox and the
  // answer is to carry on.
  AbortRetryIgnore ShowAbortRetryIgnore(std::string_view title, std::string_view text) override {
    ShowMessageBox(title, text, MessageBoxIcon::kError);
    return AbortRetryIgnore::kIgnore;
  }
  std::optional<std::string> InputText(std::string_view, std::string_view, std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseFile(const FileDialogRequest&) override { return std::nullopt; }
  // Takes no lock, so a second process using the fallback gets true as well.
  bool AcquireSingleInstance(std::string_view) override { return true; }
  bool OpenUrl(std::string_view) override { return false; }
  bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
};

FallbackPlatform g_fallback;
// Null means the fallback is current. The pointer is not owned, so SetPlatform must be given
// another platform or null before the current one is destroyed.
Platform* g_current = nullptr;

}  // namespace

// Chooses anew at each call, so a reference kept across SetPlatform still names the earlier
// platform.
Platform& GetPlatform() { return g_current ? *g_current : g_fallback; }

void SetPlatform(Platform* platform) { g_current = platform; }

// Serves each platform that does not override it, the fallback included. Unlike GetTicks, this
// clock can be set back, so it does not suit measuring intervals.
int64_t Platform::GetCalendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace brio
