// The end of a run after a fatal error: the crash guard's handler, and the record of the fatal
// report (its text and the stack where it was raised) that the crash report shows.
#pragma once

#include <string_view>

namespace brio {

// Called once the fatal report has been logged and shown; ends the process without the orderly
// shutdown. The app installs the full crash report; until then the process exits with code 3.
using FatalErrorHandler = void (*)();
void SetFatalErrorHandler(FatalErrorHandler handler);
[[noreturn]] void HandleFatalError();

// The fatal report as ReportError wrote it, and the return addresses of the stack that raised it.
struct FatalReportRecord {
  static constexpr int kMaxFrames = 64;
  char text[1024] = "";
  void* frames[kMaxFrames] = {};
  int frame_count = 0;
};
// Called by ReportError before it throws; the latest report wins.
void RecordFatalReport(std::string_view text);
const FatalReportRecord& LastFatalReport();

}  // namespace brio
