// The headless driver: the engine's start-up, frame loop and shutdown on the test platform, with
// a virtual clock advanced by a fixed step and input events read from a script.
#include "app/headless/headless_driver.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/crash_guard.h"
#include "app/engine.h"
#include "app/main_entry.h"
#include "app/report_sinks.h"
#include "app/startup_files.h"
#include "base/engine_config.h"
#include "input/input.h"
#include "platform/test/test_platform.h"

namespace brio {
namespace {

bool ParseInt(std::string_view text, int* value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// What each action of an input script is called and takes.
enum class ArgumentShape { kNone, kKeyName, kNumbers, kText };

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
};
// clang-format on

const ActionSyntax* FindActionSyntax(std::string_view name) {
  for (const ActionSyntax& syntax : kActionSyntax)
    if (name == syntax.name) return &syntax;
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
  if (syntax.shape == ArgumentShape::kText) {
    // The rest of the line after one separating space, spaces included.
    std::getline(rest, action->text);
    if (!action->text.empty()) action->text.erase(0, 1);
    return true;
  }
  std::vector<std::string> words;
  for (std::string word; rest >> word;) words.push_back(word);
  switch (syntax.shape) {
    case ArgumentShape::kNone:
      if (words.empty()) return true;
      *error = name + " takes no arguments";
      return false;
    case ArgumentShape::kKeyName:
      if (words.size() != 1) {
        *error = name + " takes one key name (such as A, space, f12)";
        return false;
      }
      if (KeyCodeFromName(words[0]) == kNoKey) {
        *error = UnknownKeyNameText(name, words[0]);
        return false;
      }
      action->numbers.push_back(KeyCodeFromName(words[0]));
      return true;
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
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  *text = content.str();
  return bool(file);
}

}  // namespace

bool ParseHeadlessOptions(const std::vector<std::string_view>& args, HeadlessOptions* options,
                          std::string* error) {
  for (std::string_view arg : args) {
    auto value_of = [&](std::string_view option) -> std::optional<std::string_view> {
      if (arg.substr(0, option.size()) != option) return std::nullopt;
      return arg.substr(option.size());
    };
    if (auto frames = value_of("--frames=")) {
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
    } else if (arg == "--gl") {
      options->real_gl = true;
    } else if (arg.substr(0, 2) == "--") {
      *error = "unknown option " + std::string(arg);
      return false;
    } else {
      options->engine_args.push_back(arg);
    }
  }
  return true;
}

bool ParseInputScript(std::string_view text, std::vector<ScriptedAction>* actions, std::string* error) {
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream words(line);
    std::string frame, name;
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
  }
}

int RunHeadless(const HeadlessOptions& options, RenderBackendFactory backend) {
  std::vector<ScriptedAction> actions;
  if (!options.input_file.empty()) {
    std::string text, error;
    if (!ReadInputFile(options.input_file, &text) || !ParseInputScript(text, &actions, &error)) {
      std::fprintf(stderr, "brio-headless: %s: %s\n", options.input_file.c_str(),
                   error.empty() ? "cannot be read" : error.c_str());
      return 2;
    }
  }
  std::multimap<int, const ScriptedAction*> actions_by_frame;
  for (const ScriptedAction& action : actions) actions_by_frame.emplace(action.frame, &action);

  // Message boxes never block a headless run; they are printed as they are shown instead.
  TestPlatform platform(TestPlatformOptions{.real_gl_window = options.real_gl, .print_message_boxes = true});
  SetPlatform(&platform);
  CommandLine command_line = ParseCommandLine(options.engine_args);
  if (ShowRequestedVersionInfo(command_line)) {
    SetPlatform(nullptr);
    return 0;
  }
  GetStartupFacts().config_file = command_line.config_file;
  InstallReportSinks();
  InstallCrashGuard();
  RunUnderCrashGuard([&] {
    Engine& engine = GetEngine();
    engine.SetRenderBackendFactory(std::move(backend));
    if (engine.BrioInit()) {
      UpdateCrashReportPaths();
      for (int frame = 1; frame <= options.frames; ++frame) {
        auto [first, last] = actions_by_frame.equal_range(frame);
        for (auto it = first; it != last; ++it) QueueScriptedAction(*it->second, platform);
        if (!engine.TakeWaitingEvents()) break;
        engine.RunFrame();
        platform.AdvanceClock(options.step_ms);
      }
    }
    engine.ShutdownEngine();
  });
  SetPlatform(nullptr);
  return 0;
}

}  // namespace brio
