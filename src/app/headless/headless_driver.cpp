// The headless driver: the engine's start-up, frame loop and shutdown on the test platform, with
// a virtual clock advanced by a fixed step and input events read from a script.
#include "app/headless/headless_driver.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "app/crash_guard.h"
#include "app/engine.h"
#include "app/main_entry.h"
#include "app/report_sinks.h"
#include "app/startup_files.h"
#include "base/engine_config.h"
#include "input/input.h"
#include "platform/process.h"
#include "platform/test/test_platform.h"

namespace brio {
namespace {

// The whole text has to be one number. The conversion stops at the first foreign character, so
// comparing its end with the end of the text is what refuses "12x"; empty text, a leading space, a
// plus sign and a value beyond int fail too. After "12x" the target already holds 12, so callers
// use it only on true.
bool ParseInt(std::string_view text, int* value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// Path separators, colons and spaces are not among the accepted characters, and the test of the
// first one also refuses "..". The ranges are spelled out, so the result does not depend on the
// locale.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name[0] == '.' || name.size() > 100) return false;
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

// "3,10,20": frame numbers from 1; false for anything else.
bool ParseFrameList(std::string_view text, std::vector<int>* frames) {
  // Each turn reads the piece up to the next comma, or the whole remainder when there is none.
  // "3,,10" and "3," both leave an empty piece, which ParseInt refuses. Frames read before a bad
  // piece stay in the list.
  while (true) {
    size_t comma = text.find(',');
    int frame = 0;
    if (!ParseInt(text.substr(0, comma), &frame) || frame < 1) return false;
    frames->push_back(frame);
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

// What each action of an input script is called and takes.
enum class ArgumentShape { kNone, kKeyName, kNumbers, kText, kFileName };

// One row ties a script word to its action and to the check its arguments get. The count in a row
// has to cover every index QueueScriptedAction reads for that kind, because nothing checks the
// bounds there: three for button_down, which uses n[0] to n[2].
struct ActionSyntax {
  const char* name;
  ActionKind kind;
  ArgumentShape shape;
  size_t numbers;  // how many, for kNumbers
};

// clang-format off
constexpr ActionSyntax kActionSyntax[] = {
    {"key", ActionKind::kKey, ArgumentShape::kKeyName, 0},
    {"press", ActionKind::kPress, ArgumentShape::kKeyName, 0},
    {"release", ActionKind::kRelease, ArgumentShape::kKeyName, 0},
    {"repeat", ActionKind::kRepeat, ArgumentShape::kKeyName, 0},
    {"type", ActionKind::kType, ArgumentShape::kText, 0},
    {"move", ActionKind::kMove, ArgumentShape::kNumbers, 2},
    {"click", ActionKind::kClick, ArgumentShape::kNumbers, 2},
    {"button_down", ActionKind::kButtonDown, ArgumentShape::kNumbers, 3},
    {"button_up", ActionKind::kButtonUp, ArgumentShape::kNumbers, 3},
    {"wheel", ActionKind::kWheel, ArgumentShape::kNumbers, 1},
    {"resize", ActionKind::kResize, ArgumentShape::kNumbers, 2},
    {"minimize", ActionKind::kMinimize, ArgumentShape::kNone, 0},
    {"restore", ActionKind::kRestore, ArgumentShape::kNone, 0},
    {"focus_lost", ActionKind::kFocusLost, ArgumentShape::kNone, 0},
    {"focus_gained", ActionKind::kFocusGained, ArgumentShape::kNone, 0},
    {"close", ActionKind::kClose, ArgumentShape::kNone, 0},
    {"log_off", ActionKind::kLogOff, ArgumentShape::kNone, 0},
    {"screenshot", ActionKind::kScreenshot, ArgumentShape::kFileName, 0},
};
// clang-format on

const ActionSyntax* FindActionSyntax(std::string_view name) {
  for (const ActionSyntax& syntax : kActionSyntax)
    if (name == syntax.name) return &syntax;
  // Null makes ParseInputScript report an unknown action.
  return nullptr;
}

// A key name is case-sensitive and short ("esc", not "escape"): the message names the key that
// was probably meant.
std::string UnknownKeyNameText(const std::string& action, const std::string& name) {
  std::string_view suggestion = SuggestKeyName(name);
  return action + ": '" + name + "' is not a key name" +
         (suggestion.empty() ? "" : "; did you mean " + std::string(suggestion) + "?") +
         " (the names are A to Z, 0 to 9, and those of the README's key table, such as esc, space, enter, "
         "left, f12)";
}

// Reads the arguments of `syntax` from the rest of the line into `action`; false with a message.
bool ReadActionArguments(const ActionSyntax& syntax, std::istringstream& rest, ScriptedAction* action,
                         std::string* error) {
  const std::string name = syntax.name;
  // Text is taken before the line is split into words, since splitting would lose its spaces.
  if (syntax.shape == ArgumentShape::kText) {
    // The rest of the line after one separating space, spaces included.
    std::getline(rest, action->text);
    // Reading the action's name stopped in front of the separator, so the text still begins with
    // it: "5 type  hi", with two spaces, leaves "  hi" here and becomes " hi". A bare "5 type" is
    // accepted with empty text.
    if (!action->text.empty()) action->text.erase(0, 1);
    return true;
  }
  std::vector<std::string> words;
  // Any run of spaces or tabs separates two words, so the columns of a script may be aligned.
  for (std::string word; rest >> word;) words.push_back(word);
  switch (syntax.shape) {
    case ArgumentShape::kNone:
      if (words.empty()) return true;
      *error = name + " takes no arguments";
      return false;
    case ArgumentShape::kFileName:
      // A plain name: letters, digits, '_', '-' and '.', not starting with '.', so that it stays
      // in the screenshots folder.
      if (words.size() == 1 && IsPlainFileName(words[0])) {
        action->text = words[0];
        return true;
      }
      *error = name + " takes one name of letters, digits, '_', '-' and '.'";
      return false;
    case ArgumentShape::kKeyName:
      if (words.size() != 1) {
        *error = name + " takes one key name (such as A, space, f12)";
        return false;
      }
      // The name is checked while the script is being read, so a misspelt key stops the run before
      // the engine starts instead of going unnoticed.
      if (KeyCodeFromName(words[0]) == kNoKey) {
        *error = UnknownKeyNameText(name, words[0]);
        return false;
      }
      action->numbers.push_back(KeyCodeFromName(words[0]));
      return true;
    // Only kNumbers gets here, as kText has returned above. The values are whole numbers and may
    // be negative; "1.5" is refused.
    default:
      if (words.size() != syntax.numbers) {
        *error = name + " takes " + std::to_string(syntax.numbers) + " numbers";
        return false;
      }
      for (const std::string& word : words) {
        int value = 0;
        if (!ParseInt(word, &value)) {
          *error = name + ": '" + word + "' is not a number";
          return false;
        }
        action->numbers.push_back(value);
      }
      return true;
  }
}

// The whole of a regular file (a directory or a device is no input script); false when there is none.
bool ReadInputFile(const std::string& path, std::string* text) {
  // With an error code passed in, a path that cannot be examined gives false instead of an
  // exception.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  *text = content.str();
  // This is false when the file could not be opened. An empty file puts the failure on the text
  // stream rather than on the file, so it still counts as read and gives a script without actions.
  return bool(file);
}

// While alive, OpenAL Soft writes the sound output into a WAVE file instead of a sound card: its
// configuration file (a temporary one) names the wave writer as the only driver.
class SoundOutputCapture {
 public:
  // The object has to exist before the engine opens its sound device, because OpenAL Soft reads
  // its configuration when it initialises. An empty name leaves config_ empty and the environment
  // as it was.
  explicit SoundOutputCapture(const std::string& wave_file) {
    if (wave_file.empty()) return;
    // The random number keeps runs that share a temporary folder from using the same file.
    config_ = (std::filesystem::temp_directory_path() /
               ("brio-headless-alsoft-" + std::to_string(std::random_device{}()) + ".conf"))
                  .string();
    // The unnamed stream closes at the end of this statement, so the configuration is completely
    // written before the variable points to it. The wave file's path is resolved against the
    // current folder now.
    std::ofstream(config_) << "[general]\ndrivers = wave\n[wave]\nfile = "
                           << std::filesystem::absolute(wave_file).string() << "\n";
    SetEnvironmentVariable("ALSOFT_CONF", config_.c_str());
  }
  ~SoundOutputCapture() {
    if (config_.empty()) return;
    SetEnvironmentVariable("ALSOFT_CONF", nullptr);
    // The error code keeps remove from throwing inside a destructor; a file that cannot be removed
    // is simply left behind.
    std::error_code ignored;
    std::filesystem::remove(config_, ignored);
  }
  // A copy would remove the configuration file while the other object still relied on it.
  SoundOutputCapture(const SoundOutputCapture&) = delete;
  SoundOutputCapture& operator=(const SoundOutputCapture&) = delete;

 private:
  // Path of the temporary configuration; empty means there is nothing to undo.
  std::string config_;
};

// Screenshots asked for in a script are known only once it is parsed, so RunHeadless makes this
// test for them after ParseHeadlessOptions has made its own for --screenshot.
bool NeedsPictures(const std::vector<ScriptedAction>& actions) {
  return std::any_of(actions.begin(), actions.end(),
                     [](const ScriptedAction& action) { return action.kind == ActionKind::kScreenshot; });
}

std::string FrameScreenshotPath(int frame) { return "screenshots/frame" + std::to_string(frame) + ".png"; }

}  // namespace

// Options are stored as they are read, so after a failure the earlier ones are already set. A
// repeated option replaces its former value, except --screenshot, which adds frames. The engine's
// arguments are kept as views, so the caller's text has to outlive their use in RunHeadless.
bool ParseHeadlessOptions(const std::vector<std::string_view>& args, HeadlessOptions* options,
                          std::string* error) {
  for (std::string_view arg : args) {
    // Returns what follows the option's prefix, or nothing when the prefix differs. "--input="
    // gives an empty value that is still present, so its branch is entered and can report the
    // missing name, while a bare "--input" falls through to the unknown options.
    auto value_of = [&](std::string_view option) -> std::optional<std::string_view> {
      if (arg.substr(0, option.size()) != option) return std::nullopt;
      return arg.substr(option.size());
    };
    if (auto frames = value_of("--frames=")) {
      // Zero is allowed: the engine then starts and shuts down without running a frame.
      if (!ParseInt(*frames, &options->frames) || options->frames < 0) {
        *error = "--frames needs a count of frames";
        return false;
      }
    } else if (auto step = value_of("--step=")) {
      if (!ParseInt(*step, &options->step_ms) || options->step_ms < 0) {
        *error = "--step needs milliseconds";
        return false;
      }
    } else if (auto input = value_of("--input=")) {
      if (input->empty()) {
        *error = "--input needs the name of an input script";
        return false;
      }
      options->input_file = std::string(*input);
    } else if (auto shots = value_of("--screenshot=")) {
      if (!ParseFrameList(*shots, &options->screenshot_frames)) {
        *error = "--screenshot needs frame numbers from 1, separated by commas (--screenshot=10,60)";
        return false;
      }
    } else if (auto audio = value_of("--audio-out=")) {
      if (audio->empty()) {
        *error = "--audio-out needs the name of a WAVE file to write";
        return false;
      }
      options->audio_out = std::string(*audio);
    } else if (arg == "--gl") {
      options->real_gl = true;
    } else if (arg.substr(0, 2) == "--") {
      *error = "unknown option " + std::string(arg);
      return false;
    } else {
      options->engine_args.push_back(arg);
    }
  }
  // Tested after all arguments are read, so --gl may stand before or after --screenshot.
  if (!options->screenshot_frames.empty() && !options->real_gl) {
    *error = "--screenshot needs --gl: without it nothing is drawn";
    return false;
  }
  return true;
}

// Actions are added line by line, so those before a malformed line remain in the list when this
// fails. The lines need not be in frame order, as RunHeadless groups them by frame.
bool ParseInputScript(std::string_view text, std::vector<ScriptedAction>* actions, std::string* error) {
  std::istringstream lines{std::string(text)};
  std::string line;
  // Skipped lines are counted as well, so the number in a message is the line's place in the file.
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line);
    std::string frame, name;
    // The test looks at the first word, so an indented '#' also starts a comment. A '#' after an
    // action does not: in "5 key A # jump" it counts as further arguments and the line is refused.
    if (!(words >> frame) || frame[0] == '#') continue;
    std::string at_line = "line " + std::to_string(number) + ": ";
    ScriptedAction action;
    if (!ParseInt(frame, &action.frame) || action.frame < 1 || !(words >> name)) {
      *error = at_line + "expected FRAME ACTION [ARGUMENTS]";
      return false;
    }
    const ActionSyntax* syntax = FindActionSyntax(name);
    if (!syntax) {
      *error = at_line + "unknown action '" + name + "'";
      return false;
    }
    action.kind = syntax->kind;
    if (!ReadActionArguments(*syntax, words, &action, error)) {
      *error = at_line + *error;
      return false;
    }
    actions->push_back(std::move(action));
  }
  return true;
}

// The numbers are indexed unchecked, so an action has to come from ParseInputScript or carry as
// many numbers as its row in kActionSyntax says.
void QueueScriptedAction(const ScriptedAction& action, TestPlatform& platform) {
  const std::vector<int>& n = action.numbers;
  switch (action.kind) {
    case ActionKind::kKey:
      platform.PressKey(n[0]);
      platform.ReleaseKey(n[0]);
      break;
    case ActionKind::kPress:
      platform.PressKey(n[0]);
      break;
    case ActionKind::kRelease:
      platform.ReleaseKey(n[0]);
      break;
    case ActionKind::kRepeat:
      platform.RepeatKey(n[0]);
      break;
    case ActionKind::kType:
      platform.TypeUtf8(action.text);
      break;
    case ActionKind::kMove:
      platform.MoveMouse(n[0], n[1]);
      break;
    case ActionKind::kClick:
      platform.Click(1, n[0], n[1]);
      break;
    case ActionKind::kButtonDown:
      platform.PressButton(n[0], n[1], n[2]);
      break;
    case ActionKind::kButtonUp:
      platform.ReleaseButton(n[0], n[1], n[2]);
      break;
    case ActionKind::kWheel:
      platform.TurnWheel(n[0]);
      break;
    case ActionKind::kResize:
      platform.ResizeWindow(n[0], n[1]);
      break;
    case ActionKind::kMinimize:
      platform.Minimize();
      break;
    case ActionKind::kRestore:
      platform.Restore();
      break;
    case ActionKind::kFocusLost:
    case ActionKind::kFocusGained:
      platform.Activate(action.kind == ActionKind::kFocusGained);
      break;
    case ActionKind::kClose:
      platform.RequestClose(CloseCause::kSystemClose);
      break;
    case ActionKind::kLogOff:
      platform.RequestClose(CloseCause::kLogOff);
      break;
    // RunHeadless asks the engine for the picture itself and does not pass this kind on.
    case ActionKind::kScreenshot:
      break;
  }
}

// An input script that is unreadable, malformed or lacks --gl for its screenshots returns 2 before
// any platform is set. A request for version information returns 0 without starting the engine.
int RunHeadless(const HeadlessOptions& options, RenderBackendFactory backend) {
  std::vector<ScriptedAction> actions;
  if (!options.input_file.empty()) {
    std::string text, error;
    if (!ReadInputFile(options.input_file, &text) || !ParseInputScript(text, &actions, &error)) {
      // ReadInputFile leaves no message, so an empty one means the file could not be read rather
      // than parsed.
      std::fprintf(stderr, "brio-headless: %s: %s\n", options.input_file.c_str(),
                   error.empty() ? "cannot be read" : error.c_str());
      return 2;
    }
  }
  if (NeedsPictures(actions) && !options.real_gl) {
    std::fprintf(stderr, "brio-headless: %s: screenshots need --gl: without it nothing is drawn\n",
                 options.input_file.c_str());
    return 2;
  }
  // Entries with the same frame keep the order they were inserted in, so the actions of one frame
  // are queued in script order. The map points into the list of actions, which must not change
  // from here on.
  std::multimap<int, const ScriptedAction*> actions_by_frame;
  for (const ScriptedAction& action : actions) actions_by_frame.emplace(action.frame, &action);

  // Message boxes never block a headless run; they are printed as they are shown instead.
  TestPlatform platform(TestPlatformOptions{.real_gl_window = options.real_gl, .print_message_boxes = true});
  // The platform is a local variable, so both returns below first take it back with a null
  // pointer.
  SetPlatform(&platform);
  CommandLine command_line = ParseCommandLine(options.engine_args);
  if (ShowRequestedVersionInfo(command_line)) {
    SetPlatform(nullptr);
    return 0;
  }
  GetStartupFacts().config_file = command_line.config_file;
  InstallReportSinks();
  InstallCrashGuard();
  // Declared outside the guarded run, so the capture is in place before BrioInit and lasts until
  // after ShutdownEngine.
  SoundOutputCapture capture(options.audio_out);
  int exit_code = 0;
  RunUnderCrashGuard([&] {
    Engine& engine = GetEngine();
    engine.SetRenderBackendFactory(std::move(backend));
    if (engine.BrioInit()) {
      UpdateCrashReportPaths();
      // Sound is mixed in real time: while it is captured, frames keep to the virtual clock's pace
      // so that the capture holds what the frames played.
      auto paced_start = std::chrono::steady_clock::now();
      for (int frame = 1; frame <= options.frames; ++frame) {
        // Frames without actions give an empty range, and actions due after the last frame are
        // never queued.
        auto [first, last] = actions_by_frame.equal_range(frame);
        for (auto it = first; it != last; ++it) {
          if (it->second->kind == ActionKind::kScreenshot) {
            engine.RequestFrameScreenshot("screenshots/" + it->second->text + ".png");
          } else {
            QueueScriptedAction(*it->second, platform);
          }
        }
        for (int shot : options.screenshot_frames) {
          if (shot == frame) engine.RequestFrameScreenshot(FrameScreenshotPath(frame));
        }
        // Events are taken after this frame's actions were queued, so the frame sees them. When
        // this returns false the loop ends without running the frame, but the exit code is still
        // read below.
        if (!engine.TakeWaitingEvents()) break;
        engine.RunFrame();
        // The clock moves after the frame, so with a step of 16 the third frame runs after two
        // advances, 32 ms in total.
        platform.AdvanceClock(options.step_ms);
        if (!options.audio_out.empty()) {
          // The deadline is counted from the common start, so one slow frame does not delay all
          // later ones: with a step of 16, frame 10 waits until 160 ms. A deadline already past
          // does not wait. The wider type keeps the product from overflowing in long runs.
          std::this_thread::sleep_until(paced_start +
                                        std::chrono::milliseconds(int64_t(frame) * options.step_ms));
        }
      }
      exit_code = engine.exit_code();
    }
    // Runs after a failed BrioInit as well.
    engine.ShutdownEngine();
  });
  SetPlatform(nullptr);
  return exit_code;
}

}  // namespace brio
