// The developer console's line list: every logged line and every script print, kept for the
// whole run in every mode (the console shows them in developer mode).
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace brio {

// The kinds senders use; the console draws each kind in its own colour. A command's error shows as
// a line of its own (the log keeps only the warning that quotes the command).
enum class ConsoleLineKind { kPrint = 0, kError = 2, kLog = 3, kEcho = 6 };

struct ConsoleLine {
  std::string text;
  ConsoleLineKind kind = ConsoleLineKind::kPrint;
};

// Longest piece kept from a line that ends with a line feed.
inline constexpr size_t kConsoleLineLimit = 199;

// Lines arrive from the main thread (print, echo) and from any thread that logs (the sound
// thread too), so the list has a lock of its own.
class ConsoleLines {
 public:
  // Splits `text` at line feeds; each non-empty piece becomes one line of `kind`. Pieces ended by
  // a line feed are cut to kConsoleLineLimit characters, the piece after the last one is kept whole.
  void Add(ConsoleLineKind kind, std::string_view text);
  void Clear();
  size_t Count() const;
  std::vector<ConsoleLine> Lines() const;  // oldest first
  // Hands the lines to `visit` newest first, with their indices, until it returns false; the list
  // stays locked meanwhile, so `visit` must not log.
  void VisitNewestFirst(const std::function<bool(long index, const ConsoleLine& line)>& visit) const;

 private:
  mutable std::mutex mutex_;
  std::vector<ConsoleLine> lines_;
};

ConsoleLines& GetConsoleLines();

// The console sink of reporting: a logged line becomes a line of the log kind.
void AddLogLineToConsole(std::string_view line);

}  // namespace brio
