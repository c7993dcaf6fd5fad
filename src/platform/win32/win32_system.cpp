// The operations of the platform interface that every Windows platform shares: the millisecond
// clock, sleeping, the debugger output, the per-user writable place, Winsock and the platform's
// name.
#include <windows.h>
#include <winsock2.h>  // first: windows.h would bring the older winsock.h

#include <shlobj.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/win32/win32_text.h"

namespace brio {

// Milliseconds since the system started, from the performance counter: to the millisecond (the
// tick count moves in steps of 10 to 16 ms), 64 bits wide, never set back.
uint64_t GetSystemMilliseconds() {
  static const uint64_t frequency = [] {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return uint64_t(value.QuadPart);
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  uint64_t ticks = uint64_t(counter.QuadPart);
  return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}

void SleepMilliseconds(uint32_t milliseconds) { ::Sleep(milliseconds); }

// The debugger sees it, and so does whoever reads the process's standard error.
void WriteDebugOutput(std::string_view text) {
  OutputDebugStringW(Utf8ToWide(text).c_str());
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

namespace {

// The system's major version as the version call reports it (Windows 8.1 and later report
// themselves as 6.2 to programs without a manifest saying otherwise; only "above 5" matters).
DWORD SystemMajorVersion() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&version)) return 0;
#pragma GCC diagnostic pop
  return version.dwMajorVersion;
}

std::string FolderPath(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (csidl == CSIDL_PROFILE) {
    if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_PROFILE, TRUE)) return {};
  } else if (FAILED(
                 SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path))) {
    return {};
  }
  std::string utf8 = WideToUtf8(path, 1023);
  for (char& c : utf8) {
    if (c == '\\') c = '/';
  }
  return utf8;
}

}  // namespace

// Vista and later: the user's "Saved Games" folder; XP: the all-users application data. Empty
// when the folder cannot be had (storage then reports it); older systems are refused.
std::string GetUserDataDirectory() {
  DWORD major = SystemMajorVersion();
  if (major > 5) {
    std::string profile = FolderPath(CSIDL_PROFILE);
    return profile.empty() ? profile : profile + "/Saved Games";
  }
  if (major == 5) return FolderPath(CSIDL_COMMON_APPDATA);
  WriteDebugOutput("Storage: systems older than Windows XP are not supported\n");
  return {};
}

// The single instance is told by the game's window (class "Brio Engine", titled with the
// product name), which the platform looks for; the lock exists for the other platforms.
bool AcquireSingleInstanceLock(std::string_view) { return true; }

void ExitProcessNow(int code) { std::_Exit(code); }

// Windows has no file-size signal: a write over a limit fails as any failed write.
void IgnoreFileSizeLimitSignal() {}

// Winsock 1.1 is what the network functions ask for.
int StartSocketLibrary() {
  WSADATA data;
  return WSAStartup(MAKEWORD(1, 1), &data);
}

void StopSocketLibrary() { WSACleanup(); }

const char* GetPlatformName() { return "win32"; }

// Windows 10 (1607) and later name threads for debuggers and crash dumps; looked up at run time.
void SetCurrentThreadName(std::string_view name) {
  using SetDescriptionFunction = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  static auto set_description = reinterpret_cast<SetDescriptionFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (set_description) set_description(GetCurrentThread(), Utf8ToWide(name).c_str());
}

}  // namespace brio
