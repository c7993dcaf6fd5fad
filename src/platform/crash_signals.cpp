// The Linux crash hooks. Everything reached from the signal handler is async-signal-safe: fixed
// buffers, write(2), open(2), fork and execve; backtrace() is called once at installation so that
// its first call (which loads the unwinder) never happens inside the handler.
#include "platform/crash_signals.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/platform.h"

extern char** environ;

namespace brio {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kAltStackSize = 64 * 1024;

CrashSignalHandler g_handler = nullptr;
std::atomic<bool> g_crash_seen{false};
alignas(16) char g_main_alt_stack[kAltStackSize];

const char* SignalName(int number) {
  switch (number) {
    case SIGSEGV:
      return "SIGSEGV (segmentation fault)";
    case SIGBUS:
      return "SIGBUS (bus error)";
    case SIGILL:
      return "SIGILL (illegal instruction)";
    case SIGFPE:
      return "SIGFPE (floating-point exception)";
    case SIGABRT:
      return "SIGABRT (abort)";
    default:
      return "signal";
  }
}

void RestoreDefaultAction(int number) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

// The signal again, now with its default action, so the process ends with the signal's status.
[[noreturn]] void EndWithDefaultAction(int number) {
  RestoreDefaultAction(number);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, number);
  pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(number);
  _exit(128 + number);
}

void OnCrashSignal(int number, siginfo_t* info, void*) {
  if (!g_crash_seen.exchange(true)) {
    // A fault inside the report must not come back here.
    for (int signal_number : kCrashSignals) RestoreDefaultAction(signal_number);
    bool has_address = number == SIGSEGV || number == SIGBUS || number == SIGILL || number == SIGFPE;
    if (g_handler) {
      g_handler(CrashSignal{number, SignalName(number), has_address && info ? info->si_addr : nullptr});
    }
  }
  EndWithDefaultAction(number);
}

bool UseAlternateStack(void* memory, size_t size) {
  stack_t stack = {};
  stack.ss_sp = memory;
  stack.ss_size = size;
  return sigaltstack(&stack, nullptr) == 0;
}

// A thread's own alternate stack, given up before its memory goes at the thread's end.
struct ThreadAltStack {
  std::unique_ptr<char[]> memory;
  ~ThreadAltStack() {
    if (!memory) return;
    stack_t disable = {};
    disable.ss_flags = SS_DISABLE;
    sigaltstack(&disable, nullptr);
  }
};

size_t Length(const char* text) {
  size_t length = 0;
  while (text[length]) ++length;
  return length;
}

// True for a line of /proc/self/maps whose permissions (the second field) include execute.
bool IsExecutableMapping(const char* line, size_t length) {
  size_t i = 0;
  while (i < length && line[i] != ' ') ++i;
  return i + 3 < length && line[i + 3] == 'x';
}

}  // namespace

void InstallCrashSignalHandlers(CrashSignalHandler handler) {
  g_handler = handler;
  void* warm_up[1];
  backtrace(warm_up, 1);
  UseAlternateStack(g_main_alt_stack, sizeof g_main_alt_stack);
  struct sigaction action = {};
  action.sa_sigaction = OnCrashSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int number : kCrashSignals) sigaction(number, &action, nullptr);
}

void PrepareThreadForCrashes(const char* name) {
  SetCurrentThreadName(name);
  thread_local ThreadAltStack stack;
  if (stack.memory) return;
  stack.memory = std::make_unique<char[]>(kAltStackSize);
  if (!UseAlternateStack(stack.memory.get(), kAltStackSize)) stack.memory.reset();
}

int CaptureBacktrace(void** frames, int capacity) { return backtrace(frames, capacity); }

// A return address is the instruction after the call, which after a call of a function that never
// returns already belongs to the next function: one byte back names the caller.
void WriteBacktrace(int fd, void* const* frames, int count) {
  constexpr int kMaxFrames = 128;
  void* call_sites[kMaxFrames];
  if (count > kMaxFrames) count = kMaxFrames;
  for (int i = 0; i < count; ++i) call_sites[i] = static_cast<char*>(frames[i]) - 1;
  backtrace_symbols_fd(call_sites, count, fd);
}

void WriteLoadedModules(int fd) {
  int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return;
  char chunk[4096];
  char line[512];
  size_t line_length = 0;  // a longer line is cut to the buffer
  for (;;) {
    ssize_t count = read(maps, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    for (ssize_t i = 0; i < count; ++i) {
      if (chunk[i] != '\n') {
        if (line_length < sizeof line - 1) line[line_length++] = chunk[i];
        continue;
      }
      if (IsExecutableMapping(line, line_length)) {
        line[line_length++] = '\n';
        SignalSafeWriter(fd).Text(std::string_view(line, line_length));
      }
      line_length = 0;
    }
  }
  close(maps);
}

long CurrentThreadId() { return syscall(SYS_gettid); }

bool IsMainThread() { return CurrentThreadId() == long(getpid()); }

void CurrentThreadName(char* name, size_t capacity) {
  if (capacity == 0) return;
  name[0] = '\0';
  char path[64] = "/proc/self/task/";
  size_t used = Length(path);
  char digits[24];
  size_t digit_count = 0;
  for (long id = CurrentThreadId(); id > 0 && digit_count < sizeof digits; id /= 10) {
    digits[digit_count++] = char('0' + id % 10);
  }
  while (digit_count > 0) path[used++] = digits[--digit_count];
  std::memcpy(path + used, "/comm", 6);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ssize_t count = read(fd, name, capacity - 1);
  close(fd);
  if (count < 0) count = 0;
  while (count > 0 && (name[count - 1] == '\n' || name[count - 1] == '\0')) --count;
  name[count] = '\0';
}

int64_t WallClockSeconds() {
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  return int64_t(now.tv_sec);
}

const char kCrashReporterProgram[] = "./crashrep";

bool WriteSystemCrashDump(int, const CrashSignal*) { return false; }

void WriteCrashDebugOutput(const char* text) { SignalSafeWriter(STDERR_FILENO).Text(text); }

int CreateCrashFile(const char* path) {
  return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
}

void CloseCrashFile(int fd) {
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool StartProgramAfterCrash(const char* path, char* const argv[]) {
  if (access(path, X_OK) != 0) return false;
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    execve(path, argv, environ);
    _exit(127);
  }
  return true;
}

}  // namespace brio
