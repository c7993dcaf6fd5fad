// The headless driver: the engine's start-up, frame loop and shutdown on the test platform, with
// a virtual clock advanced by a fixed step and input events read from a script.
#include "app/headless/headless_driver.h"

#include <charconv>
#include <cstdio>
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

bool ParseIntArguments(const ScriptedAction& action, size_t count, int* values, std::string* error) {
  if (action.arguments.size() != count) {
    *error = action.action + " takes " + std::to_string(count) + " numbers";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    if (!ParseInt(action.arguments[i], &values[i])) {
      *error = action.action + ": '" + action.arguments[i] + "' is not a number";
      return false;
    }
  }
  return true;
}

bool ParseKey(const ScriptedAction& action, int* key, std::string* error) {
  if (action.arguments.size() != 1 || KeyCodeFromName(action.arguments[0]) == kNoKey) {
    *error = action.action + " takes one key name (such as A, space, f12)";
    return false;
  }
  *key = KeyCodeFromName(action.arguments[0]);
  return true;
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
      options->input_file = std::string(*input);
    } else if (arg == "--gl") {
      options->real_gl = true;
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
    std::string frame;
    if (!(words >> frame) || frame[0] == '#') continue;
    ScriptedAction action;
    if (!ParseInt(frame, &action.frame) || action.frame < 1 || !(words >> action.action)) {
      *error = "line " + std::to_string(number) + ": expected FRAME ACTION [ARGUMENTS]";
      return false;
    }
    if (action.action == "type") {
      // The rest of the line after one separating space, spaces included.
      std::string rest;
      std::getline(words, rest);
      action.arguments.push_back(rest.empty() ? rest : rest.substr(1));
    } else {
      for (std::string word; words >> word;) action.arguments.push_back(word);
    }
    actions->push_back(std::move(action));
  }
  return true;
}

bool QueueScriptedAction(const ScriptedAction& action, TestPlatform& platform, std::string* error) {
  const std::string& name = action.action;
  int key = 0;
  int n[3] = {};
  if (name == "press" || name == "release" || name == "repeat" || name == "key") {
    if (!ParseKey(action, &key, error)) return false;
    if (name == "release") {
      platform.ReleaseKey(key);
    } else if (name == "repeat") {
      platform.RepeatKey(key);
    } else {
      platform.PressKey(key);
      if (name == "key") platform.ReleaseKey(key);
    }
  } else if (name == "type") {
    platform.Type(action.arguments.at(0));
  } else if (name == "move") {
    if (!ParseIntArguments(action, 2, n, error)) return false;
    platform.MoveMouse(n[0], n[1]);
  } else if (name == "click") {
    if (!ParseIntArguments(action, 2, n, error)) return false;
    platform.Click(1, n[0], n[1]);
  } else if (name == "button_down" || name == "button_up") {
    if (!ParseIntArguments(action, 3, n, error)) return false;
    if (name == "button_down")
      platform.PressButton(n[0], n[1], n[2]);
    else
      platform.ReleaseButton(n[0], n[1], n[2]);
  } else if (name == "wheel") {
    if (!ParseIntArguments(action, 1, n, error)) return false;
    platform.TurnWheel(n[0]);
  } else if (name == "resize") {
    if (!ParseIntArguments(action, 2, n, error)) return false;
    platform.ResizeWindow(n[0], n[1]);
  } else if (name == "minimize") {
    platform.Minimize();
  } else if (name == "restore") {
    platform.Restore();
  } else if (name == "focus_lost" || name == "focus_gained") {
    platform.Activate(name == "focus_gained");
  } else if (name == "close") {
    platform.RequestClose(CloseCause::kSystemClose);
  } else if (name == "log_off") {
    platform.RequestClose(CloseCause::kLogOff);
  } else {
    *error = "unknown action '" + name + "'";
    return false;
  }
  return true;
}

int RunHeadless(const HeadlessOptions& options, RenderBackendFactory backend) {
  std::vector<ScriptedAction> actions;
  if (!options.input_file.empty()) {
    std::ifstream file(options.input_file, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    if (!file || !ParseInputScript(text.str(), &actions, &error)) {
      std::fprintf(stderr, "brio-headless: %s: %s\n", options.input_file.c_str(),
                   file ? error.c_str() : "cannot be read");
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
  int exit_code = 0;
  InstallReportSinks();
  InstallCrashGuard();
  RunUnderCrashGuard([&] {
    Engine& engine = GetEngine();
    engine.SetRenderBackendFactory(std::move(backend));
    if (engine.BrioInit()) {
      UpdateCrashReportPaths();
      for (int frame = 1; frame <= options.frames; ++frame) {
        auto [first, last] = actions_by_frame.equal_range(frame);
        for (auto it = first; it != last; ++it) {
          std::string error;
          if (!QueueScriptedAction(*it->second, platform, &error)) {
            std::fprintf(stderr, "brio-headless: frame %d: %s\n", frame, error.c_str());
            exit_code = 2;
            return;
          }
        }
        if (!engine.TakeWaitingEvents()) break;
        engine.RunFrame();
        platform.AdvanceClock(options.step_ms);
      }
    }
    engine.ShutdownEngine();
  });
  SetPlatform(nullptr);
  return exit_code;
}

}  // namespace brio
