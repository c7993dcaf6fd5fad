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
  int frames = 60;                     // frames to run before closing
  int step_ms = 16;                    // virtual milliseconds per frame
  std::string input_file;              // scripted input, one "FRAME ACTION ARGUMENTS" line each
  bool real_gl = false;                // draw through OpenGL on a hidden window
  std::vector<int> screenshot_frames;  // frames written as screenshots/frameN.png (with --gl)
  std::string audio_out;  // a WAVE file that receives the sound output; frames then keep real time
  std::vector<std::string_view> engine_args;  // passed on to the engine's own command line
};

// Reads "--frames=N", "--step=MS", "--input=FILE", "--gl", "--screenshot=FRAME[,FRAME...]" and
// "--audio-out=FILE.wav"; arguments that do not start with "--" go to the engine. On a malformed or
// unknown option, returns false with a message in `error`.
bool ParseHeadlessOptions(const std::vector<std::string_view>& args, HeadlessOptions* options,
                          std::string* error);

enum class ActionKind {
  kKey,  // press and release
  kPress,
  kRelease,
  kRepeat,
  kType,
  kMove,
  kClick,
  kButtonDown,
  kButtonUp,
  kWheel,
  kResize,
  kMinimize,
  kRestore,
  kFocusLost,
  kFocusGained,
  kClose,
  kLogOff,
  kScreenshot,  // not an event: the frame is written as screenshots/NAME.png
};

// One scripted input action, due before the given frame runs, with its arguments read.
struct ScriptedAction {
  int frame = 0;
  ActionKind kind = ActionKind::kKey;
  std::vector<int> numbers;  // the key code, or the action's numbers
  std::string text;          // what `type` types (UTF-8), the name of a screenshot
};

// Parses an input script. Empty lines and lines starting with '#' are skipped; on a malformed line
// or an unknown action returns false with "line N: ..." in `error`.
bool ParseInputScript(std::string_view text, std::vector<ScriptedAction>* actions, std::string* error);

// Queues an action's window events on the platform, as the real window layer would send them
// (a screenshot has none).
void QueueScriptedAction(const ScriptedAction& action, TestPlatform& platform);

// Runs the engine as `brio` would, frame by frame, drawing through the back end that `backend`
// makes; returns the process exit code (the game's, when it ended with sys_exit(code)).
int RunHeadless(const HeadlessOptions& options, RenderBackendFactory backend);

}  // namespace brio
