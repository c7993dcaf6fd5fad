// The crash report's format. Everything here runs in signal context too: fixed buffers only, and
// text written through SignalSafeWriter.
#include "app/crash_report.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "base/build_settings.h"
#include "base/engine_config.h"
#include "base/fatal.h"
#include "platform/crash_signals.h"
#include "platform/platform.h"

namespace brio {
namespace {

constexpr int kLogTailLines = 40;
constexpr size_t kLogLineLength = 240;

// The last log lines, as a ring; a line being replaced while a crash reads it is cut, not lost.
struct LogTail {
  // The extra byte holds the terminator of a line of full length.
  char lines[kLogTailLines][kLogLineLength + 1] = {};
  // Counts the lines ever stored and is never reduced; the slot of line n is n % kLogTailLines.
  std::atomic<uint64_t> written{0};
};
LogTail g_log_tail;

// Gregorian date of a day count since 1970-01-01 (the civil-from-days algorithm).
void CivilDate(int64_t days, int64_t* year, int* month, int* day) {
  // Moves day 0 to 1 March of year 0. With years starting in March the leap day comes last, so it
  // does not shift the months before it.
  days += 719468;
  // An era is 400 years, or 146097 days. The adjustment makes the division round down for days
  // before that origin, which keeps day_of_era from going negative.
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t day_of_era = days - era * 146097;
  // Takes out the leap days so that dividing by 365 gives a year from 0 to 399. For 1970-01-01,
  // day_of_era is 135080 and the result is 369; with era 4 that is 1969, and the January
  // correction at the end makes it 1970.
  int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Months count from March as 0, and five of them in a row from March take 153 days. Day 306
  // gives index 10, which is January.
  int64_t month_index = (5 * day_of_year + 2) / 153;
  *day = int(day_of_year - (153 * month_index + 2) / 5 + 1);
  *month = int(month_index < 10 ? month_index + 3 : month_index - 9);
  *year = year_of_era + era * 400 + (*month <= 2 ? 1 : 0);
}

void WriteTime(SignalSafeWriter& out) {
  int64_t seconds = WallClockSeconds();
  int64_t year = 0;
  int month = 0, day = 0;
  CivilDate(seconds / 86400, &year, &month, &day);
  int64_t of_day = seconds % 86400;
  out.Text("time: ").Decimal(year).Text("-").TwoDigits(month).Text("-").TwoDigits(day).Text(" ");
  out.TwoDigits(int(of_day / 3600)).Text(":").TwoDigits(int(of_day / 60 % 60)).Text(":");
  out.TwoDigits(int(of_day % 60)).Text(" UTC\n");
}

// Each line of `text` indented by two spaces.
void WriteIndented(SignalSafeWriter& out, const char* text) {
  out.Text("  ");
  for (const char* c = text; *c; ++c) {
    out.Text(std::string_view(c, 1));
    // Indents only when more text follows, so a final line feed leaves no stray spaces behind it.
    if (*c == '\n' && c[1]) out.Text("  ");
  }
  out.Text("\n");
}

void WriteCause(SignalSafeWriter& out, const CrashCause& cause) {
  if (cause.signal) {
    out.Text("what: signal ").Decimal(cause.signal->number).Text(", ").Text(cause.signal->name);
    if (cause.signal->address) out.Text(", fault address ").Hex(uintptr_t(cause.signal->address));
    out.Text("\n");
    return;
  }
  out.Text("what: fatal error\n");
  WriteIndented(out, LastFatalReport().text);
}

void WriteThread(SignalSafeWriter& out) {
  char name[32];
  CurrentThreadName(name, sizeof name);
  out.Text("thread: ").Decimal(CurrentThreadId()).Text(" \"").Text(name).Text("\"");
  out.Text(IsMainThread() ? " (the main thread)\n" : " (not the main thread)\n");
}

void WriteBuild(SignalSafeWriter& out) {
  out.Text("build: Brio Engine ").Text(kBuildVersion).Text(", ").Text(kBuildDate).Text(", revision ");
  out.Text(kRevisionId).Text(", ").Text(GetPlatformName()).Text("\n");
  out.Text("product: ").Text(GetEngineConfig().product_code).Text("\n");
}

void WriteBacktraceSection(SignalSafeWriter& out, int fd, const CrashCause& cause) {
  // The backtrace goes straight to the descriptor, so the buffered text has to be flushed first or
  // the sections would come out in the wrong order.
  out.Text("\nbacktrace:\n").Flush();
  // A signal's stack is captured here, on the thread running this code; a fatal error uses the
  // frames stored with its report.
  if (cause.signal) {
    void* frames[FatalReportRecord::kMaxFrames];
    WriteBacktrace(fd, frames, CaptureBacktrace(frames, FatalReportRecord::kMaxFrames));
  } else {
    const FatalReportRecord& report = LastFatalReport();
    WriteBacktrace(fd, report.frames, report.frame_count);
  }
}

void WriteLogTail(SignalSafeWriter& out) {
  out.Text("\nlog tail:\n");
  uint64_t written = g_log_tail.written.load();
  // Starts at the oldest line still in the ring: after 100 lines it shows 60 to 99, from slot 20
  // round to slot 19.
  uint64_t first = written > kLogTailLines ? written - kLogTailLines : 0;
  for (uint64_t i = first; i < written; ++i) {
    WriteIndented(out, g_log_tail.lines[i % kLogTailLines]);
  }
}

}  // namespace

void WriteCrashReport(int fd, const CrashCause& cause) {
  SignalSafeWriter out(fd);
  out.Text("Brio crash report\n");
  WriteCause(out, cause);
  WriteThread(out);
  WriteTime(out);
  WriteBuild(out);
  WriteBacktraceSection(out, fd, cause);
  out.Text("\nloaded modules:\n").Flush();
  WriteLoadedModules(fd);
  WriteLogTail(out);
}

void RememberLogLine(std::string_view line) {
  while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (line.empty()) return;
  // A separate load and store are enough because there is one writer at a time; two at once would
  // take the same slot.
  uint64_t index = g_log_tail.written.load();
  char* slot = g_log_tail.lines[index % kLogTailLines];
  size_t length = line.size() < kLogLineLength ? line.size() : kLogLineLength;
  // At most kLogLineLength bytes are copied, so the slot's last byte stays zero and a crash
  // reading in mid-copy still finds an end inside the slot.
  std::memcpy(slot, line.data(), length);
  slot[length] = '\0';
  // Raised only after the text is complete, so the count never covers a line not yet stored.
  g_log_tail.written.store(index + 1);
}

}  // namespace brio
