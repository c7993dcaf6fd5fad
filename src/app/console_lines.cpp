// The developer console's line list and the reporting sink that feeds it.
#include "app/console_lines.h"

namespace brio {

void ConsoleLines::Add(ConsoleLineKind kind, std::string_view text) {
  // Held for the whole text, so the pieces of one call stay next to each other even when other
  // threads log.
  std::lock_guard<std::mutex> lock(mutex_);
  while (!text.empty()) {
    size_t feed = text.find('\n');
    std::string_view piece = text.substr(0, feed);
    if (feed != std::string_view::npos) piece = piece.substr(0, kConsoleLineLimit);
    // Empty pieces are dropped here: "a\n\nb" gives the two lines "a" and "b".
    if (!piece.empty()) lines_.push_back({std::string(piece), kind});
    text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
  }
}

void ConsoleLines::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

size_t ConsoleLines::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_.size();
}

std::vector<ConsoleLine> ConsoleLines::Lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy made under the lock, so the caller can read it while other threads go on adding
  // lines.
  return lines_;
}

void ConsoleLines::VisitNewestFirst(const std::function<bool(long, const ConsoleLine&)>& visit) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The index is signed so that an empty list starts at -1 and the loop never runs.
  for (long index = long(lines_.size()) - 1; index >= 0; --index) {
    if (!visit(index, lines_[size_t(index)])) return;
  }
}

ConsoleLines& GetConsoleLines() {
  static ConsoleLines lines;
  return lines;
}

void AddLogLineToConsole(std::string_view line) { GetConsoleLines().Add(ConsoleLineKind::kLog, line); }

}  // namespace brio
