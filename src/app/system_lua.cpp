// The system functions scripts call. The dialogs are modal: afterwards the input gathered
// meanwhile is discarded and the clock catches up, so the next frame sees neither.
#include "app/system_lua.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "app/engine.h"
#include "input/input.h"
#include "platform/platform.h"
#include "script/script_arguments.h"
#include "storage/file_system_container.h"
#include "storage/path.h"
#include "storage/storage.h"

namespace brio {
namespace {

constexpr size_t kInitialTextLimit = 251;
constexpr size_t kEnteredTextLimit = 255;

void ForgetTheTimeSpentInADialog() {
  ResetInput();
  GetEngine().CatchUpTimer();
}

int PushOptionalText(lua_State* L, const std::optional<std::string>& text) {
  if (!text) return 0;
  lua_pushlstring(L, text->data(), text->size());
  return 1;
}

int AppActive(lua_State* L) {
  lua_pushboolean(L, GetEngine().app_active());
  return 1;
}

// The current frame finishes (without drawing when asked during update); the loop then ends.
// A number, rounded and held to 0..255, becomes the process's exit status (a game's own test can
// fail a CI job with it).
int SysExit(lua_State* L) {
  int exit_code = 0;
  if (lua_isnumber(L, 1)) exit_code = std::clamp(int(std::lround(lua_tonumber(L, 1))), 0, 255);
  GetEngine().RequestQuit(exit_code);
  return 0;
}

std::optional<std::string> AskForText(std::string_view initial) {
  std::optional<std::string> text =
      GetPlatform().InputText("Enter value", "Enter value:", initial.substr(0, kInitialTextLimit));
  if (text && text->size() > kEnteredTextLimit) text->resize(kEnteredTextLimit);
  ForgetTheTimeSpentInADialog();
  return text;
}

int SysInputText(lua_State* L) {
  const char* initial = OptStringArgument(L, 1);
  return PushOptionalText(L, AskForText(initial ? initial : ""));
}

// The working directory's root with its final '/'; none before storage exists.
std::optional<std::string> WorkingDirectoryRoot() {
  if (!HasStorage()) return std::nullopt;
  FileSystemContainer* container = GetStorage().GetWorkingDirectoryContainer();
  if (!container) return std::nullopt;
  return container->GetRootPath();
}

// A file picked by the user, as a path relative to the working directory, which it must lie in.
// Paths keep their '/' separators on this platform, and the prefix is compared with letter case:
// the file system tells "Game/" and "game/" apart, so a case-blind match could name another file.
std::optional<std::string> ChooseFileInWorkingDirectory(const char* title, bool save) {
  std::optional<std::string> base = WorkingDirectoryRoot();
  if (!base) return std::nullopt;
  FileDialogRequest request;
  request.title = title;
  request.initial_path = *base;
  request.save = save;
  std::optional<std::string> chosen = GetPlatform().ChooseFile(request);
  ForgetTheTimeSpentInADialog();
  if (!chosen) return std::nullopt;
  if (!chosen->starts_with(*base)) {
    GetPlatform().ShowMessageBox("Error", "You must pick a file within current working directory.",
                                 MessageBoxIcon::kError);
    return std::nullopt;
  }
  std::string path = NormalizePath(*chosen);
  // The working directory itself, once normalised, is shorter than its root: it names no file.
  if (path.size() <= base->size()) return std::nullopt;
  return path.substr(base->size());
}

int SysOpenFileDialog(lua_State* L) {
  return PushOptionalText(L, ChooseFileInWorkingDirectory("Load file", false));
}

int SysSaveFileDialog(lua_State* L) {
  return PushOptionalText(L, ChooseFileInWorkingDirectory("Save to file", true));
}

const ScriptFunction kSystemFunctions[] = {
    {"app_active", Native<&AppActive>, {"→ boolean", "the game's window is the active one"}},
    {"sys_exit",
     Native<&SysExit>,
     {"[code]",
      "ends the game after the current frame (not drawn when asked during `update`); a number, rounded and "
      "held to 0 ... 255, becomes the process's exit status"}},
    {"sys_input_text",
     Native<&SysInputText>,
     {"[initial text] → text",
      "asks the user for a line of text (at most 255 characters); nothing when cancelled"}},
    {"sys_open_file_dialog",
     Native<&SysOpenFileDialog>,
     {"→ path",
      "lets the user pick a file in the game's folder; its path relative to the folder, or nothing"}},
    {"sys_save_file_dialog",
     Native<&SysSaveFileDialog>,
     {"→ path", "the same for saving. In both, a file outside the folder shows an error and gives nothing"}},
};

}  // namespace

ScriptFunctionFamily SystemScriptFunctions() {
  return {.title = "System (`app_active`, `sys_`)", .functions = kSystemFunctions};
}

}  // namespace brio
