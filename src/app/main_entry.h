// The process entry of a run: the command line, the version box, then start-up, the frame loop
// and shutdown under the crash guard.
#pragma once

#include <string_view>
#include <vector>

#include "app/engine.h"

namespace brio {

struct CommandLine;

// Prints the build facts to standard output and shows the version box once for every "version"
// argument; true when there was one, and the run is then not started.
bool ShowRequestedVersionInfo(const CommandLine& command_line);

// The exit code of a run that did not start because the game is already running.
inline constexpr int kExitAlreadyRunning = 4;

// Runs the engine on the current platform, drawing through the back end that `backend` makes;
// returns the process's exit code.
int RunBrio(const std::vector<std::string_view>& args, RenderBackendFactory backend);

}  // namespace brio
