// The developer console's state, editing keys, history and commands (its drawing is in
// console_drawing.cpp). Main thread only; lines reach it through the shared line list.
#include "app/console.h"

#include <algorithm>

#include "app/console_lines.h"
#include "base/report.h"
#include "input/input.h"
#include "input/key_codes.h"
#include "render/renderer.h"
#include "script/script_call.h"
#include "script/script_state.h"
#include "script/script_time_limit.h"
#include "storage/file_system_container.h"
#include "storage/storage.h"

namespace brio {
namespace {

constexpr const char* kHistoryFile = "console_history.txt";
// A history file beyond these is not a history the console wrote: it is skipped, not loaded.
constexpr int32_t kLargestHistoryFile = 1 << 20;
constexpr size_t kHistoryLimit = 1000;

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Bytes below 32 other than the tab never come from typing a command.
bool HasControlBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 32 && c != '\t'; });
}

}  // namespace

void DeveloperConsole::Start() {
  history_.clear();
  history_index_ = 0;
  FileInfo info;
  if (!GetStorage().GetFileInfo(kHistoryFile, &info) || info.size < 0) return;
  if (info.size > kLargestHistoryFile) {
    LogMessage("Console: %s is larger than %d bytes and was not loaded", kHistoryFile, kLargestHistoryFile);
    return;
  }
  int size = 0;
  char* data = GetStorage().TryLoadFile(kHistoryFile, &size);
  if (!data) return;
  LoadHistory(std::string_view(data, size_t(size)));
  delete[] data;
}

void DeveloperConsole::LoadHistory(std::string_view text) {
  while (!text.empty()) {
    size_t feed = text.find('\n');
    std::string_view line = Trimmed(text.substr(0, feed));
    if (!line.empty() && !HasControlBytes(line)) AddToHistory(std::string(line));
    text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
  }
}

void DeveloperConsole::AddPrintLine(std::string_view text) {
  GetConsoleLines().Add(ConsoleLineKind::kPrint, text);
  if (open_) return;
  flash_active_ = true;
  flash_timer_ = kFlashSeconds;
}

bool DeveloperConsole::Update(float dt) {
  if (!IsDevMode()) return false;
  UpdateLayout();
  tilde_struck_ = IsKeyStruck(kKeyTilde);
  if (tilde_struck_) {
    open_ = !open_;
    if (open_) {
      scroll_ = 0;
      open_time_ = 0;
    }
  }
  if (open_) {
    open_time_ += dt;
    EditInputLine();
    int pages = int(GetConsoleLines().Count()) / lines_per_page_;
    if (IsKeyStruck(kKeyPageUp)) scroll_ = std::min(scroll_ + 1, pages);
    if (IsKeyStruck(kKeyPageDown)) scroll_ = std::max(scroll_ - 1, 0);
    return true;
  }
  if (flash_active_) {
    flash_timer_ -= dt;
    flash_alpha_ = std::min(flash_timer_, 1.0f);
    if (flash_timer_ <= 0) {
      flash_active_ = false;
      flashed_up_to_ = long(GetConsoleLines().Count()) - 1;
    }
  }
  return false;
}

// A screen too low for three lines still pages one line at a time.
void DeveloperConsole::UpdateLayout() {
  int height = HasRenderer() ? GetRenderer().Geometry().screen_height : 0;
  text_height_ = height - 10;
  lines_per_page_ = std::max(1, (height - 10) / kLineHeight - 3);
}

void DeveloperConsole::EditInputLine() {
  BrowseHistory();
  MoveCursor();
  if (!tilde_struck_) InsertTypedText();
  DeleteCharacters();
  if (IsKeyRepeated(kKeyEscape)) {
    input_.clear();
    cursor_ = 0;
  }
  if (IsKeyRepeated(kKeyEnter)) Enter();
}

void DeveloperConsole::BrowseHistory() {
  bool up = IsKeyRepeated(kKeyUp), down = IsKeyRepeated(kKeyDown);
  long count = long(history_.size());
  if (up && --history_index_ < 0) history_index_ = count - 1;
  if (down && ++history_index_ >= count) history_index_ = count > 0 ? 0 : -1;
  if ((up || down) && history_index_ >= 0 && history_index_ < count) {
    input_ = history_[size_t(history_index_)];
    cursor_ = input_.size();
  }
}

void DeveloperConsole::MoveCursor() {
  if (IsKeyRepeated(kKeyLeft) && cursor_ > 0) --cursor_;
  if (IsKeyRepeated(kKeyRight) && cursor_ < input_.size()) ++cursor_;
  if (IsKeyRepeated(kKeyHome)) cursor_ = 0;
  if (IsKeyRepeated(kKeyEnd)) cursor_ = input_.size();
}

void DeveloperConsole::InsertTypedText() {
  std::string_view typed = GetTypedText();
  input_.insert(cursor_, typed);
  cursor_ += typed.size();
}

void DeveloperConsole::DeleteCharacters() {
  if (IsKeyRepeated(kKeyDelete) && cursor_ < input_.size()) input_.erase(cursor_, 1);
  if (IsKeyRepeated(kKeyBackspace) && cursor_ > 0) input_.erase(--cursor_, 1);
}

void DeveloperConsole::Enter() {
  std::string command(Trimmed(input_));
  if (command.empty()) return;
  Execute(command);
  AddToHistory(command);
  input_.clear();
  cursor_ = 0;
}

// A command that runs longer than the limit is stopped with a script error, so a loop typed by
// mistake never hangs the game.
void DeveloperConsole::Execute(const std::string& command) {
  if (command == "cls") {
    GetConsoleLines().Clear();
    flashed_up_to_ = -1;
    return;
  }
  GetConsoleLines().Add(ConsoleLineKind::kEcho, command);
  std::string error;
  {
    ScopedScriptTimeLimit limit(GetScriptState(), command_time_limit_);
    error = RunScriptString(command);
  }
  if (!error.empty()) GetConsoleLines().Add(ConsoleLineKind::kError, error);
}

void DeveloperConsole::AddToHistory(const std::string& command) {
  if (history_.empty() || history_.back() != command) history_.push_back(command);
  if (history_.size() > kHistoryLimit) history_.erase(history_.begin());
  history_index_ = long(history_.size());
}

// Saved as a whole (a temporary file renamed over the old one), so a crash while saving keeps
// the earlier history.
void DeveloperConsole::Stop() {
  FileSystemContainer* writable = HasStorage() ? GetStorage().GetWritableContainer() : nullptr;
  if (history_.empty() || !writable) return;
  std::string text;
  for (const std::string& command : history_) text += command + "\n";
  writable->SaveAtomically(kHistoryFile, text.data(), int(text.size()), false);
}

DeveloperConsole& GetConsole() {
  static DeveloperConsole console;
  return console;
}

}  // namespace brio
