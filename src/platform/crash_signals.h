// The operating system's crash hooks: the fatal signals (Windows: structured exceptions) caught on
// a stack of their own, backtraces, the system's own crash dump where it has one, and the
// async-signal-safe pieces a crash report is written with (a buffered fd writer, a copy of the
// loaded modules, starting a program).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brio {

// What ended the thread: the signal's number and name and the faulting address (null when the
// signal carries none).
struct CrashSignal {
  int number = 0;
  const char* name = "";
  const void* address = nullptr;
  const void* system_context = nullptr;  // Windows: the exception's EXCEPTION_POINTERS
};

// The crash reporter, started from the working directory: "./crashrep" ("crashrep.exe", which
// the shell finds there, on Windows).
extern const char kCrashReporterProgram[];

// Runs on the crashing thread, in signal context: it may only use async-signal-safe calls.
using CrashSignalHandler = void (*)(const CrashSignal& signal);

// Installs `handler` for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, on an alternate stack of the
// calling thread (so that a stack overflow is caught too). The handler runs for the first crash
// only; when it returns, and for any crash after the first, the signal gets its default action, so
// the process ends with the signal's status.
void InstallCrashSignalHandlers(CrashSignalHandler handler);
// Names the calling thread (crash reports show the name) and gives it an alternate signal stack of
// its own, so that a stack overflow there is caught too: every engine thread calls it when it starts.
void PrepareThreadForCrashes(const char* name);

// The return addresses of the calling thread's stack, newest first; how many were stored.
int CaptureBacktrace(void** frames, int capacity);
// Writes one line per frame ("module(symbol+offset) [address]", the address being that of the call)
// to `fd`, without allocating.
void WriteBacktrace(int fd, void* const* frames, int count);
// Writes the executable mappings of /proc/self/maps (the loaded modules) to `fd`.
void WriteLoadedModules(int fd);
// The calling thread's id and its name (from /proc); `name` is cut to `capacity` - 1 characters.
long CurrentThreadId();
bool IsMainThread();
void CurrentThreadName(char* name, size_t capacity);
// Seconds since 1970 on the real-time clock.
int64_t WallClockSeconds();

// Writes the system's own dump of the process (a minidump on Windows: the stacks of all threads
// and the module list, with the exception of `signal` when there is one) to `fd`; false where the
// system has none (Linux), and the engine writes its own report instead.
bool WriteSystemCrashDump(int fd, const CrashSignal* signal);
// The debugger's output after a crash (standard error on Linux).
void WriteCrashDebugOutput(const char* text);

// Creates `path` for writing anew (not following a link); -1 on failure. Closing it flushes it to
// the disk once: a dump is thousands of small writes, and writing each one through can take a
// loaded machine a minute.
int CreateCrashFile(const char* path);
void CloseCrashFile(int fd);
// Starts `path` with `argv` (argv[0] first, null-terminated) in a child process without a shell
// and without waiting; false when the file is not an executable or the child cannot be made.
bool StartProgramAfterCrash(const char* path, char* const argv[]);

// Text written straight to a file descriptor through a fixed buffer: usable in signal context.
class SignalSafeWriter {
 public:
  explicit SignalSafeWriter(int fd) : fd_(fd) {}
  ~SignalSafeWriter() { Flush(); }
  SignalSafeWriter(const SignalSafeWriter&) = delete;
  SignalSafeWriter& operator=(const SignalSafeWriter&) = delete;

  SignalSafeWriter& Text(std::string_view text);
  SignalSafeWriter& Decimal(int64_t value);
  SignalSafeWriter& Hex(uintptr_t value);
  // Two digits with a leading zero (dates and times).
  SignalSafeWriter& TwoDigits(int value);
  void Flush();

 private:
  int fd_;
  size_t used_ = 0;
  char buffer_[1024];
};

}  // namespace brio
