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

bool ShowRequestedVersionInfo(const CommandLine& command_line) {
  char text[256];
  std::snprintf(text, sizeof text, "Brio Engine Version: %s\nBuild date: %s\nRevision id: %s", kBuildVersion,
                kBuildDate, kRevisionId);
  for (int shown = 0; shown < command_line.version_requests; ++shown) {
    GetPlatform().ShowMessageBox("Version info", text, MessageBoxIcon::kInformation);
  }
  return command_line.version_requests > 0;
}

int RunBrio(const std::vector<std::string_view>& args, RenderBackendFactory backend) {
  std::fesetenv(FE_DFL_ENV);
  CommandLine command_line = ParseCommandLine(args);
  if (ShowRequestedVersionInfo(command_line)) return 0;
  GetStartupFacts().config_file = command_line.config_file;
  InstallReportSinks();
  InstallCrashGuard();
  RunUnderCrashGuard([&backend] {
    Engine& engine = GetEngine();
    engine.SetRenderBackendFactory(std::move(backend));
    if (engine.BrioInit()) {
      UpdateCrashReportPaths();
      engine.RunMainLoop();
    }
    engine.ShutdownEngine();
  });
  return 0;
}

}  // namespace brio
