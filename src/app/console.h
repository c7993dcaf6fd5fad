// The developer console (developer mode only): toggled with the key left of 1, it shows every
// logged and printed line, edits a command line with a history kept in console_history.txt, runs
// commands in the game's script state, and takes the frame while it is open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brio {

class DeveloperConsole {
 public:
  static constexpr double kDefaultCommandTimeLimit = 5;  // seconds
  static constexpr float kFlashSeconds = 4;
  static constexpr int kLineHeight = 15;

  // Loads the history from the first container of the storage chain that has it.
  void Start();
  // A print line (flashed over the game while the console is closed).
  void AddPrintLine(std::string_view text);
  // One frame: toggling, editing, paging, the flash. True when the console took the frame (open).
  bool Update(float dt);
  // Draws the open console over the game, or the flashing print lines while it is closed, in the
  // built-in debug font (developer mode only; console_drawing.cpp).
  void Draw() const;
  // Saves the history into the writable directory.
  void Stop();
  // How long a command may run before it is stopped.
  void SetCommandTimeLimit(double seconds) { command_time_limit_ = seconds; }

  bool open() const { return open_; }
  const std::string& input_line() const { return input_; }
  size_t cursor() const { return cursor_; }
  const std::vector<std::string>& history() const { return history_; }
  int scroll() const { return scroll_; }
  float open_time() const { return open_time_; }
  bool flash_active() const { return flash_active_; }
  float flash_alpha() const { return flash_alpha_; }
  long flashed_up_to() const { return flashed_up_to_; }
  // The layout of the logical screen's height, recomputed every frame.
  int text_height() const { return text_height_; }
  int lines_per_page() const { return lines_per_page_; }

 private:
  void UpdateLayout();
  void EditInputLine();
  void BrowseHistory();
  void MoveCursor();
  void InsertTypedText();
  void DeleteCharacters();
  void Enter();
  void Execute(const std::string& command);
  void AddToHistory(const std::string& command);
  void LoadHistory(std::string_view text);

  bool open_ = false;
  std::string input_;
  size_t cursor_ = 0;
  std::vector<std::string> history_;
  long history_index_ = 0;
  int scroll_ = 0;
  float open_time_ = 0;
  float flash_timer_ = 0;
  bool flash_active_ = false;
  float flash_alpha_ = 0;
  long flashed_up_to_ = -1;
  int text_height_ = 0;
  int lines_per_page_ = 1;
  bool tilde_struck_ = false;
  double command_time_limit_ = kDefaultCommandTimeLimit;
};

DeveloperConsole& GetConsole();

}  // namespace brio
