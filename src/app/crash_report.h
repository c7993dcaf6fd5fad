// The crash report written into crash.dmp: what happened, when, on which thread, the build, a
// backtrace, the loaded modules and the log's last lines. Written with async-signal-safe calls
// only, so the same writer serves fatal errors and fatal signals.
#pragma once

#include <string_view>

namespace brio {

struct CrashSignal;

// What ended the run: a fatal signal, or (signal null) the latest fatal report.
struct CrashCause {
  const CrashSignal* signal = nullptr;
};

// Writes the whole report to `fd`.
void WriteCrashReport(int fd, const CrashCause& cause);

// Keeps the line among the last lines of the log that a crash report shows. Called by the log's
// sink, one line at a time (the log serialises its callers).
void RememberLogLine(std::string_view line);

}  // namespace brio
