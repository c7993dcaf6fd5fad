// The process entry: command line, version box, then the run under the crash guard.
#include "app/main_entry.h"

#include <cfenv>
#include <cstdio>

#include "app/crash_guard.h"
#include "app/engine.h"
#include "app/report_sinks.h"
#include "app/startup_files.h"
#include "base/engine_config.h"
#include "platform/platform.h"

namespace brio {

// Turns the command line into either a printed version or a full engine run, and yields the exit
// code. RunBrio parses the arguments first and returns 0 if the version was asked for, before
// sinks, crash guard or engine are touched. Otherwise start-up, the main loop and shutdown run
// inside one guarded callback.
bool ShowRequestedVersionInfo(const CommandLine& command_line) {
  char text[256];
  std::snprintf(text, sizeof text, "Brio Engine Version: %s\nBuild date: %s\nRevision id: %s", kBuildVersion,
                kBuildDate, kRevisionId);
  if (command_line.version_requests > 0) std::printf("%s\n", text);
  for (int shown = 0; shown < command_line.version_requests; ++shown) {
    GetPlatform().ShowMessageBox("Version info", text, MessageBoxIcon::kInformation);
  }
  return command_line.version_requests > 0;
}

int RunBrio(const std::vector<std::string_view>& args, RenderBackendFactory backend) {
  // Puts rounding mode and floating-point exception handling back to their defaults before any
  // engine arithmetic runs.
  std::fesetenv(FE_DFL_ENV);
  CommandLine command_line = ParseCommandLine(args);
  if (ShowRequestedVersionInfo(command_line)) return 0;
  GetStartupFacts().config_file = command_line.config_file;
  InstallReportSinks();
  InstallCrashGuard();
  int exit_code = 0;
  // The callback moves from `backend`, so it can run only once. A failed BrioInit skips the loop
  // but still reaches ShutdownEngine, and exit_code stays 0 unless the game was already running.
  RunUnderCrashGuard([&backend, &exit_code] {
    Engine& engine = GetEngine();
    engine.SetRenderBackendFactory(std::move(backend));
    if (engine.BrioInit()) {
      UpdateCrashReportPaths();
      engine.RunMainLoop();
      exit_code = engine.exit_code();
    }
    if (engine.already_running()) {
      std::fprintf(stderr, "brio: %s is already running; only one instance of a game runs at a time.\n",
                   GetEngineConfig().product_name.c_str());
      exit_code = kExitAlreadyRunning;
    }
    engine.ShutdownEngine();
  });
  return exit_code;
}

}  // namespace brio
