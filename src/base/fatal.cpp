// The crash guard's handler hook (the default ends the process at once) and the record of the
// latest fatal report.
#include "base/fatal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/crash_signals.h"
#include "platform/platform.h"

namespace brio {
namespace {

FatalErrorHandler g_handler = nullptr;
FatalReportRecord g_last_report;

}  // namespace

void SetFatalErrorHandler(FatalErrorHandler handler) { g_handler = handler; }

void HandleFatalError() {
  if (g_handler) g_handler();
  std::fflush(nullptr);
  ExitProcessNow(3);  // no destructors, but what must go with the process (the instance lock) goes
}

void RecordFatalReport(std::string_view text) {
  size_t length = std::min(text.size(), sizeof g_last_report.text - 1);
  std::memcpy(g_last_report.text, text.data(), length);
  g_last_report.text[length] = '\0';
  g_last_report.frame_count = CaptureBacktrace(g_last_report.frames, FatalReportRecord::kMaxFrames);
}

const FatalReportRecord& LastFatalReport() { return g_last_report; }

}  // namespace brio
