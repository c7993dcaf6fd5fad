// The current-platform accessor, the headless fallback platform, and the operations that are the
// same for every platform implementation on Linux (debug output, per-user place, instance lock).
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace brio {
namespace {

// Used before a real platform is made current and by tools: real clock, no window, boxes printed.
class FallbackPlatform final : public Platform {
 public:
  uint32_t GetTicks() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000ull + now.tv_nsec / 1000000);
  }
  void Sleep(uint32_t milliseconds) override { usleep(milliseconds * 1000u); }
  bool CreateMainWindow(const WindowSettings&) override { return false; }
  bool DestroyMainWindow() override { return false; }
  bool HasMainWindow() const override { return false; }
  void GetClientSize(int* width, int* height) override { *width = *height = 0; }
  ScreenRect GetScreenRect() override { return {}; }
  ScreenRect GetWorkArea() override { return {}; }
  void SetBorderless(bool, int, int) override {}
  void MinimizeMainWindow() override {}
  void SetHardwareCursor(bool) override {}
  void MovePointer(int, int) override {}
  bool IsPointerInClientArea() override { return false; }
  bool PollEvent(PlatformEvent*) override { return false; }
  bool CreateGLContext() override { return false; }
  void DestroyGLContext() override {}
  void* GetGLProcAddress(const char*) override { return nullptr; }
  bool SetSwapInterval(int) override { return false; }
  void SwapBuffers() override {}
  void ShowMessageBox(std::string_view title, std::string_view text, MessageBoxIcon) override {
    std::fprintf(stderr, "[%.*s] %.*s\n", int(title.size()), title.data(), int(text.size()), text.data());
  }
  AbortRetryIgnore ShowAbortRetryIgnore(std::string_view title, std::string_view text) override {
    ShowMessageBox(title, text, MessageBoxIcon::kError);
    return AbortRetryIgnore::kIgnore;
  }
  std::optional<std::string> InputText(std::string_view, std::string_view, std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseFile(const FileDialogRequest&) override { return std::nullopt; }
  bool AcquireSingleInstance(std::string_view) override { return true; }
  bool OpenUrl(std::string_view) override { return false; }
  bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
};

FallbackPlatform g_fallback;
Platform* g_current = nullptr;

}  // namespace

Platform& GetPlatform() { return g_current ? *g_current : g_fallback; }

void SetPlatform(Platform* platform) { g_current = platform; }

void WriteDebugOutput(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

std::string GetUserDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share";
  return {};
}

bool AcquireSingleInstanceLock(std::string_view name) {
  // An advisory lock on a file named after the product in the runtime directory; the kernel
  // releases it when the process ends, however it ends.
  std::string file_name;
  for (char c : name) file_name.push_back((c == '/' || c == '\0') ? '_' : c);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string dir = (runtime && *runtime) ? runtime : "/tmp";
  std::string path = dir + "/brio-instance-" + file_name + ".lock";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no place for a lock: do not keep the game from starting
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  return true;  // the descriptor stays open, holding the lock, until the process ends
}

const char* GetPlatformName() { return "linux"; }

}  // namespace brio
