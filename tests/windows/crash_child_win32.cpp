// A child engine for the Windows crash tests: it starts the engine on the Win32 platform in the
// working directory (a game folder), runs two frames, and then crashes in the way its argument
// names, so that the structured-exception filter and the minidump meet real processor exceptions.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/crash_guard.h"
#include "app/engine.h"
#include "app/report_sinks.h"
#include "base/report.h"
#include "platform/win32/win32_platform.h"
#include "render/backends/recording/recording_backend.h"

namespace brio::crash_child {

__attribute__((noinline)) void CrashByWritingToABadAddress() {
  volatile int* volatile address = reinterpret_cast<volatile int*>(uintptr_t(64));
  *address = 1;
}

// Recurses until the stack is gone; the depth test only keeps the compiler from seeing that.
__attribute__((noinline)) int OverflowTheStack(int depth) {
  volatile char frame[256];
  frame[0] = char(depth);
  if (depth < 0) return frame[0];
  return OverflowTheStack(depth + 1) + frame[0];
}

__attribute__((noinline)) void CrashByAFatalError() { ReportError("crash_child", 1, "The child gives up."); }

void Crash(const char* how) {
  if (!std::strcmp(how, "segfault")) CrashByWritingToABadAddress();
  if (!std::strcmp(how, "stack")) OverflowTheStack(0);
  if (!std::strcmp(how, "abort")) std::abort();
  if (!std::strcmp(how, "fatal")) CrashByAFatalError();
}

}  // namespace brio::crash_child

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  brio::Win32Platform platform;
  brio::SetPlatform(&platform);
  brio::InstallReportSinks();
  brio::InstallCrashGuard();
  brio::RunUnderCrashGuard([&] {
    brio::Engine& engine = brio::GetEngine();
    engine.SetRenderBackendFactory([] { return std::make_unique<brio::RecordingBackend>(); });
    if (!engine.BrioInit()) return;
    brio::UpdateCrashReportPaths();
    for (int frame = 0; frame < 2; ++frame) engine.RunFrame();
    brio::crash_child::Crash(argv[1]);
  });
  return 1;
}
