// The Windows crash hooks: the unhandled-exception filter, minidumps written with dbghelp's
// MiniDumpWriteDump, backtraces, the loaded modules, and the crash reporter started through the
// shell. The filter runs on the crashing thread with the process in an unknown state: it uses
// fixed buffers and system calls only.
#include <windows.h>  // first: the other system headers build on it

#include <dbghelp.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <atomic>
#include <csignal>
#include <ctime>

#include "platform/crash_signals.h"
#include "platform/platform.h"

namespace brio {
namespace {

CrashSignalHandler g_handler = nullptr;
std::atomic<bool> g_crash_seen{false};
DWORD g_main_thread_id = 0;

// What the guard's handler needs for a good stack when the crash is a stack overflow.
constexpr ULONG kCrashStackReserve = 64 * 1024;

const char* ExceptionName(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
      return "EXCEPTION_ACCESS_VIOLATION";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return "EXCEPTION_INT_DIVIDE_BY_ZERO";
    case EXCEPTION_STACK_OVERFLOW:
      return "EXCEPTION_STACK_OVERFLOW";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      return "EXCEPTION_ILLEGAL_INSTRUCTION";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
      return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
    case EXCEPTION_IN_PAGE_ERROR:
      return "EXCEPTION_IN_PAGE_ERROR";
    case EXCEPTION_PRIV_INSTRUCTION:
      return "EXCEPTION_PRIV_INSTRUCTION";
    default:
      return "EXCEPTION";
  }
}

DWORD g_crashing_thread_id = 0;

DWORD WINAPI RunCrashHandler(void* signal) {
  g_handler(*static_cast<const CrashSignal*>(signal));
  return 0;
}

// The first crash runs the handler; the process then ends with the exception's code, as the
// system ends it. Any later one goes on to the system's own handling. The handler runs on a thread
// of its own: the crashing thread's stack may be the very thing that is used up.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  if (g_crash_seen.exchange(true) || !g_handler) return EXCEPTION_CONTINUE_SEARCH;
  CrashSignal signal;
  signal.number = int(exception->ExceptionRecord->ExceptionCode);
  signal.name = ExceptionName(exception->ExceptionRecord->ExceptionCode);
  signal.address = exception->ExceptionRecord->ExceptionAddress;
  signal.system_context = exception;
  g_crashing_thread_id = GetCurrentThreadId();
  HANDLE handler = CreateThread(nullptr, 256 * 1024, RunCrashHandler, &signal, 0, nullptr);
  if (handler) {
    WaitForSingleObject(handler, INFINITE);
    CloseHandle(handler);
  } else {
    g_handler(signal);
  }
  return EXCEPTION_EXECUTE_HANDLER;
}

// abort() raises SIGABRT and then ends the process without an exception: its crash is handled here.
void OnAbort(int) {
  if (g_crash_seen.exchange(true) || !g_handler) return;
  CrashSignal signal;
  signal.number = SIGABRT;
  signal.name = "SIGABRT";
  g_handler(signal);
}

}  // namespace

const char kCrashReporterProgram[] = "crashrep.exe";

void InstallCrashSignalHandlers(CrashSignalHandler handler) {
  g_handler = handler;
  g_main_thread_id = GetCurrentThreadId();
  std::signal(SIGABRT, OnAbort);
  SetUnhandledExceptionFilter(OnUnhandledException);
  // A dump needs the module list, not the modules' symbols: Wine's dbghelp would otherwise read
  // the symbols of every loaded library, its own native ones too, before writing a dump.
  SymSetOptions(SymGetOptions() | SYMOPT_DEFERRED_LOADS);
  PrepareThreadForCrashes("brio");
}

void PrepareThreadForCrashes(const char* name) {
  SetCurrentThreadName(name);
  ULONG reserve = kCrashStackReserve;
  SetThreadStackGuarantee(&reserve);
}

bool WriteSystemCrashDump(int fd, const CrashSignal* signal) {
  HANDLE file = HANDLE(_get_osfhandle(fd));
  if (file == INVALID_HANDLE_VALUE) return false;
  MINIDUMP_EXCEPTION_INFORMATION exception_information{};
  MINIDUMP_EXCEPTION_INFORMATION* exception = nullptr;
  if (signal && signal->system_context) {
    exception_information.ThreadId = g_crashing_thread_id;
    exception_information.ExceptionPointers =
        static_cast<EXCEPTION_POINTERS*>(const_cast<void*>(signal->system_context));
    exception_information.ClientPointers = FALSE;  // the addresses are in this process
    exception = &exception_information;
  }
  // The normal kind: the stacks of all threads and the module list, no heap.
  return MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, exception,
                           nullptr, nullptr) != FALSE;
}

void WriteCrashDebugOutput(const char* text) {
  OutputDebugStringA(text);
  SignalSafeWriter(2).Text(text);
}

int CaptureBacktrace(void** frames, int capacity) {
  return RtlCaptureStackBackTrace(0, DWORD(capacity), frames, nullptr);
}

// Addresses only: the minidump holds the symbols' modules, and a debugger names them.
void WriteBacktrace(int fd, void* const* frames, int count) {
  SignalSafeWriter out(fd);
  for (int i = 0; i < count; ++i) out.Text("[0x").Hex(uintptr_t(frames[i])).Text("]\n");
}

void WriteLoadedModules(int fd) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  SignalSafeWriter out(fd);
  char path[4 * MAX_PATH];
  for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module)) {
    int length = WideCharToMultiByte(CP_UTF8, 0, module.szExePath, -1, path, sizeof path, nullptr, nullptr);
    out.Text("0x").Hex(uintptr_t(module.modBaseAddr)).Text(" ").Decimal(module.modBaseSize).Text(" ");
    out.Text(std::string_view(path, length > 0 ? size_t(length - 1) : 0)).Text("\n");
  }
  CloseHandle(snapshot);
}

long CurrentThreadId() { return long(GetCurrentThreadId()); }

bool IsMainThread() { return GetCurrentThreadId() == g_main_thread_id; }

void CurrentThreadName(char* name, size_t capacity) {
  if (capacity > 0) name[0] = '\0';
}

int64_t WallClockSeconds() { return int64_t(std::time(nullptr)); }

// Write access, not shared, always created anew.
int CreateCrashFile(const char* path) {
  wchar_t wide[MAX_PATH];
  if (!MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, MAX_PATH)) return -1;
  HANDLE file = CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  int fd = _open_osfhandle(intptr_t(file), _O_WRONLY | _O_BINARY);
  if (fd < 0) CloseHandle(file);
  return fd;
}

void CloseCrashFile(int fd) {
  if (fd < 0) return;
  _commit(fd);  // FlushFileBuffers
  _close(fd);
}

// The reporter's command line: "LOCAL" as it is, every other argument in double quotes (the
// product code and the paths), as the reporter has always been given them.
bool StartProgramAfterCrash(const char* path, char* const argv[]) {
  char parameters[3 * MAX_PATH + 64];
  size_t used = 0;
  auto append = [&](const char* text) {
    for (; *text && used < sizeof parameters - 1; ++text) parameters[used++] = *text;
  };
  for (int i = 1; argv[i]; ++i) {
    if (i > 1) append(" ");
    bool bare = lstrcmpA(argv[i], "LOCAL") == 0;
    if (!bare) append("\"");
    append(argv[i]);
    if (!bare) append("\"");
  }
  parameters[used] = '\0';
  // No box of the shell's when the reporter is missing: the process just ends.
  SHELLEXECUTEINFOA start{};
  start.cbSize = sizeof start;
  start.fMask = SEE_MASK_FLAG_NO_UI;
  start.hwnd = FindWindowW(L"Brio Engine", nullptr);
  start.lpVerb = "open";
  start.lpFile = path;
  start.lpParameters = parameters;
  start.nShow = SW_SHOWNORMAL;
  return ShellExecuteExA(&start) != FALSE;
}

}  // namespace brio
