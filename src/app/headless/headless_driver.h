// The headless driver: runs a game on the deterministic test platform for a fixed number of
// frames with a fixed time step and scripted input, for game tests and for game authors' CI.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/engine.h"

namespace brio {

class TestPlatform;

struct HeadlessOptions {
  int frames = 60;                            // frames to run before closing
  int step_ms = 16;                           // virtual milliseconds per frame
  std::string input_file;                     // scripted input, one "FRAME ACTION ARGUMENTS" line each
  bool real_gl = false;                       // draw through OpenGL on a hidden window
  std::vector<std::string_view> engine_args;  // passed on to the engine's own command line
};

// Reads "--frames=N", "--step=MS", "--input=FILE" and "--gl"; everything else goes to the engine.
// On a malformed option, returns false with a message in `error`.
bool ParseHeadlessOptions(const std::vector<std::string_view>& args, HeadlessOptions* options,
                          std::string* error);

// One scripted input action, due before the given frame runs.
struct ScriptedAction {
  int frame = 0;
  std::string action;
  std::vector<std::string> arguments;
};

// Parses an input script. Empty lines and lines starting with '#' are skipped; on a malformed line
// returns false with "line N: ..." in `error`.
bool ParseInputScript(std::string_view text, std::vector<ScriptedAction>* actions, std::string* error);

// Queues an action's window events on the platform; false (with a message) for an unknown action.
bool QueueScriptedAction(const ScriptedAction& action, TestPlatform& platform, std::string* error);

// Runs the engine as `brio` would, frame by frame, drawing through the back end that `backend`
// makes; returns the process exit code.
int RunHeadless(const HeadlessOptions& options, RenderBackendFactory backend);

}  // namespace brio
