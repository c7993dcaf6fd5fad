// A child engine for the crash tests: it starts the engine on the test platform in the working
// directory (a game folder), runs two frames, and then crashes in the way its argument names.
// The crashing functions have external linkage so that their names reach the backtrace.
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <sys/syscall.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/crash_guard.h"
#include "app/engine.h"
#include "app/report_sinks.h"
#include "base/report.h"
#include "platform/crash_signals.h"
#include "platform/test/test_platform.h"
#include "render/backends/recording/recording_backend.h"

namespace brio::crash_child {

__attribute__((noinline)) void CrashByWritingToABadAddress() {
  *reinterpret_cast<volatile int*>(uintptr_t(64)) = 1;
}

// A page of a file that has been cut away under the mapping: touching it is a bus error.
__attribute__((noinline)) void CrashByTouchingATruncatedMapping() {
  FILE* file = std::tmpfile();
  if (!file || ftruncate(fileno(file), 4096) != 0) abort();
  auto* page = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fileno(file), 0));
  if (ftruncate(fileno(file), 0) != 0) abort();
  (void)page[0];
}

__attribute__((noinline)) void CrashByAnIllegalInstruction() { __builtin_trap(); }

// Integer division by zero is a sanitizer report in the test build, so the signal is raised.
__attribute__((noinline)) void CrashByAFloatingPointException() { raise(SIGFPE); }

__attribute__((noinline)) void CrashByAborting() { abort(); }

// Recurses until the stack is gone; the depth test only keeps the compiler from seeing that.
__attribute__((noinline)) int OverflowTheStack(int depth) {
  volatile char frame[256];
  frame[0] = char(depth);
  if (depth < 0) return frame[0];
  return OverflowTheStack(depth + 1) + frame[0];
}

__attribute__((noinline)) void CrashOnAnotherThread() {
  std::thread worker([] {
    PrepareThreadForCrashes("brio-worker");
    CrashByWritingToABadAddress();
  });
  worker.join();
}

// A segmentation fault delivered to the engine's sound thread, found by its name: the report is
// written on that thread.
void CrashOnTheSoundThread() {
  for (int attempt = 0; attempt < 500; ++attempt) {  // the thread names itself once it has its device
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
      std::ifstream comm(task.path() / "comm");
      std::string name;
      std::getline(comm, name);
      if (name != "brio-sound") continue;
      syscall(SYS_tgkill, getpid(), std::stol(task.path().filename()), SIGSEGV);
      sleep(5);  // the fault ends the process meanwhile
    }
    usleep(10000);
  }
  std::abort();
}

__attribute__((noinline)) void CrashByAFatalError() { ReportError("crash_child", 1, "The child gives up."); }

void Crash(const char* how) {
  if (!std::strcmp(how, "segfault")) CrashByWritingToABadAddress();
  if (!std::strcmp(how, "bus")) CrashByTouchingATruncatedMapping();
  if (!std::strcmp(how, "illegal")) CrashByAnIllegalInstruction();
  if (!std::strcmp(how, "fpe")) CrashByAFloatingPointException();
  if (!std::strcmp(how, "abort")) CrashByAborting();
  if (!std::strcmp(how, "stack")) OverflowTheStack(0);
  if (!std::strcmp(how, "thread")) CrashOnAnotherThread();
  if (!std::strcmp(how, "sound")) CrashOnTheSoundThread();
  if (!std::strcmp(how, "fatal")) CrashByAFatalError();
}

}  // namespace brio::crash_child

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  brio::TestPlatform platform;
  brio::SetPlatform(&platform);
  brio::InstallReportSinks();
  brio::InstallCrashGuard();
  brio::RunUnderCrashGuard([&] {
    brio::Engine& engine = brio::GetEngine();
    engine.SetRenderBackendFactory([] { return std::make_unique<brio::RecordingBackend>(); });
    if (!engine.BrioInit()) return;
    brio::UpdateCrashReportPaths();
    for (int frame = 0; frame < 2; ++frame) {  // the second frame updates: the clock has moved
      engine.RunFrame();
      platform.AdvanceClock(16);
    }
    brio::crash_child::Crash(argv[1]);
  });
  return 1;
}
