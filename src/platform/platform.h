// The platform interface: everything the engine needs from the operating system (clock, window,
// events, OpenGL context, message boxes, dialogs, per-user place, single instance, processes).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brio {

// What the window layer reports. Positions are window client pixels.
enum class PlatformEventType {
  kResize,        // width, height: new client size; minimized: the window was minimised
  kActivate,      // active: the application gained (true) or lost (false) activation
  kCloseRequest,  // close_cause: why the window is asked to close
  kKeyDown,       // key: engine key code (Windows virtual-key numbering); repeat: auto-repeat
  kKeyUp,         // key
  kCharacter,     // character: 8-bit character code
  kMouseMove,     // x, y
  kButtonDown,    // button: 1 left, 2 right, 3 middle; x, y
  kButtonUp,      // button; x, y
  kWheel,         // wheel_delta: positive forward, negative backward
};

enum class CloseCause {
  kSystemClose,  // title-bar close button, Alt+F4, the window menu
  kLogOff,       // the session ends (log-off, shutdown, termination signal)
};

struct PlatformEvent {
  PlatformEventType type = PlatformEventType::kMouseMove;
  int key = 0;
  bool repeat = false;
  int character = 0;
  int x = 0, y = 0;
  int button = 0;
  int wheel_delta = 0;
  int width = 0, height = 0;
  bool minimized = false;
  bool active = false;
  CloseCause close_cause = CloseCause::kSystemClose;
};

struct WindowSettings {
  std::string title;
  int client_width = 1024;  // ignored in full screen
  int client_height = 768;
  bool full_screen = false;  // covers the primary screen, no decoration
  std::string icon_file;     // empty: no icon
  bool hardware_cursor = true;
  int depth_bits = 0;  // depth buffer of the OpenGL context; 0 for none
  bool bit16 = false;  // 16-bit colour format
  bool opengl = true;  // the window is drawn by OpenGL (Windows: else by Direct3D)
  int icon_id = 0;     // Windows: the executable's icon resource used when icon_file is empty
};

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

enum class MessageBoxIcon { kInformation, kError };
enum class AbortRetryIgnore { kAbort, kRetry, kIgnore };

struct FileDialogRequest {
  std::string title;
  std::string initial_path;
  std::vector<std::string> patterns;  // e.g. "*.sav"; empty: any file
  bool save = false;                  // a save dialog (may name a new file)
};

// The operating system as the engine sees it. One instance is current at a time (SetPlatform);
// the SDL platform in a real run, the deterministic test platform in tests and headless runs.
class Platform {
 public:
  virtual ~Platform() = default;

  // Clock: milliseconds since the system started, from a monotonic clock (never set back, and
  // 64 bits wide: a 32-bit count would wrap after 49.7 days), and sleeping.
  virtual uint64_t GetTicks() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // The calendar in seconds since 1970, which seeds the process's random numbers at start; the
  // test platform's calendar moves with its virtual clock, so a headless run draws the same
  // random numbers every time.
  virtual int64_t GetCalendarSeconds();

  // The one main window. Create returns false (and leaves no window) on failure.
  virtual bool CreateMainWindow(const WindowSettings& settings) = 0;
  virtual bool DestroyMainWindow() = 0;
  virtual bool HasMainWindow() const = 0;
  virtual void GetClientSize(int* width, int* height) = 0;
  virtual ScreenRect GetScreenRect() = 0;  // the primary screen
  virtual ScreenRect GetWorkArea() = 0;    // the desktop's work area (screen less panels)
  // Borderless: a popup window over the work area; back: a centred window of this client size.
  virtual void SetBorderless(bool borderless, int client_width, int client_height) = 0;
  virtual void MinimizeMainWindow() = 0;           // nothing without a window
  virtual void SetHardwareCursor(bool arrow) = 0;  // false: an invisible pointer over the window
  virtual void MovePointer(int x, int y) = 0;      // window client coordinates
  virtual bool IsPointerInClientArea() = 0;        // edges included

  // Events: takes the next waiting event without blocking; false when none is waiting.
  virtual bool PollEvent(PlatformEvent* event) = 0;

  // OpenGL context of the main window (double-buffered RGBA, depth bits from the window settings).
  virtual bool CreateGLContext() = 0;
  virtual void DestroyGLContext() = 0;
  virtual void* GetGLProcAddress(const char* name) = 0;
  virtual bool SetSwapInterval(int interval) = 0;  // false when refused (not an error)
  virtual void SwapBuffers() = 0;

  // Modal boxes and dialogs. The engine waits for them; the test platform answers from a script.
  virtual void ShowMessageBox(std::string_view title, std::string_view text, MessageBoxIcon icon) = 0;
  virtual AbortRetryIgnore ShowAbortRetryIgnore(std::string_view title, std::string_view text) = 0;
  virtual std::optional<std::string> InputText(std::string_view title, std::string_view prompt,
                                               std::string_view initial) = 0;
  virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;

  // Whether this is the only running instance of the game named `product_name`; the real
  // platform keeps a lock for the rest of the process, the test platform has no other instances.
  virtual bool AcquireSingleInstance(std::string_view product_name) = 0;

  // Processes and the desktop: opening a URL, starting a program (never through a shell).
  virtual bool OpenUrl(std::string_view url) = 0;
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args) = 0;

  // The system's own handle of the main window (Windows: the HWND a Direct3D device is made
  // for); null without a window or where the system has none to give.
  virtual void* GetNativeWindow() { return nullptr; }
};

Platform& GetPlatform();
// Makes `platform` current (not owned); nullptr restores the fallback, a platform with no window
// whose clock is the real one and whose boxes only print to standard error.
void SetPlatform(Platform* platform);

// Free operations that are the same for every platform implementation on this operating system.

// The system's monotonic clock in milliseconds since it started (CLOCK_MONOTONIC): what every
// real platform's GetTicks reads.
uint64_t GetSystemMilliseconds();
void SleepMilliseconds(uint32_t milliseconds);
// The debugger output: standard error on Linux; on Windows the debugger's output and standard error.
void WriteDebugOutput(std::string_view text);
// The per-user writable place: $XDG_DATA_HOME, or ~/.local/share (Windows: the user's "Saved
// Games" folder); empty when none is known.
std::string GetUserDataDirectory();
// Takes an exclusive lock named after `name` (any text) for the rest of the process; false when
// another process holds it. The lock's file goes when the process ends, normally or through
// std::quick_exit (as after a fatal error).
bool AcquireSingleInstanceLock(std::string_view name);
// Ends the process at once with `code`: no destructors and no exit handlers, but what must go with
// the process (the instance lock's file) goes.
[[noreturn]] void ExitProcessNow(int code);
// A write past the process's file-size limit then fails as on a full disk (and the engine says
// so) instead of ending the process on the spot without a word.
void IgnoreFileSizeLimitSignal();
// The system's socket library for the network functions: 0 when it started (or needs no start),
// else the system's error code; stopped once at the end.
int StartSocketLibrary();
void StopSocketLibrary();
// "linux" on this build ("win32" on a Windows build).
const char* GetPlatformName();
// Names the calling thread for tools that list a process's threads (top -H, /proc/PID/task).
void SetCurrentThreadName(std::string_view name);

}  // namespace brio
