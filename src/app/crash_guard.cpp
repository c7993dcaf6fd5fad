// The crash guard: the first crash of a run (a fatal error, or a fatal signal on any thread)
// writes the crash dump (the system's own, or the engine's report where there is none) and starts
// the reporter "crashrep" from the working directory. Paths and arguments are prepared before any
// crash, so the signal path never allocates.
#include "app/crash_guard.h"

#include <atomic>
#include <cstring>
#include <string>

#include "app/crash_report.h"
#include "base/engine_config.h"
#include "base/fatal.h"
#include "base/report.h"
#include "platform/crash_signals.h"
#include "storage/storage.h"

namespace brio {
namespace {

constexpr size_t kPathCapacity = 4096;

struct CrashPaths {
  char dump[kPathCapacity] = "crash.dmp";
  char log[kPathCapacity] = "log.txt";
};
CrashPaths g_paths;
std::atomic<bool> g_first_crash_handled{false};

void CopyPath(char (&target)[kPathCapacity], const std::string& path) {
  size_t length = path.size() < kPathCapacity - 1 ? path.size() : kPathCapacity - 1;
  std::memcpy(target, path.data(), length);
  target[length] = '\0';
}

// The dump, when the log is on and the file can be made; whether it was written.
bool WriteCrashDump(const CrashCause& cause) {
  if (!GetEngineConfig().create_log) return false;
  int fd = CreateCrashFile(g_paths.dump);
  if (fd < 0) return false;
  WriteCrashDebugOutput("writing minidump\r\n");
  if (!WriteSystemCrashDump(fd, cause.signal)) WriteCrashReport(fd, cause);
  CloseCrashFile(fd);
  return true;
}

// The reporter's arguments, each its own argument: "LOCAL" without a log; "LOCAL" and the log
// when errors are not to be sent; else the product code, the log and (when written) the dump.
void StartCrashReporter(bool dump_written) {
  const EngineConfig& config = GetEngineConfig();
  char local[] = "LOCAL";
  char* argv[5] = {const_cast<char*>(kCrashReporterProgram), nullptr, nullptr, nullptr, nullptr};
  if (!config.create_log) {
    argv[1] = local;
  } else if (!config.send_errors) {
    argv[1] = local;
    argv[2] = g_paths.log;
  } else {
    argv[1] = const_cast<char*>(config.product_code.c_str());
    argv[2] = g_paths.log;
    if (dump_written) argv[3] = g_paths.dump;
  }
  StartProgramAfterCrash(kCrashReporterProgram, argv);
}

void HandleCrash(const CrashCause& cause) {
  if (g_first_crash_handled.exchange(true)) return;
  StartCrashReporter(WriteCrashDump(cause));
}

void OnFatalError() { HandleCrash(CrashCause{}); }

void OnCrashSignal(const CrashSignal& signal) { HandleCrash(CrashCause{&signal}); }

}  // namespace

void InstallCrashGuard() {
  SetFatalErrorHandler(OnFatalError);
  InstallCrashSignalHandlers(OnCrashSignal);
}

void UpdateCrashReportPaths() {
  if (!HasStorage()) return;
  CopyPath(g_paths.dump, GetStorage().GetWritablePath("crash.dmp"));
  CopyPath(g_paths.log, GetStorage().GetWritablePath("log.txt"));
}

void RunUnderCrashGuard(const std::function<void()>& body) {
  try {
    body();
  } catch (const ErrorException&) {
    HandleFatalError();
  }
}

}  // namespace brio
