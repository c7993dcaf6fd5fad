// LogMessage, ReportWarning and ReportError over the sinks the app installs; one lock keeps
// lines of the main and the sound thread apart, and message boxes are shown outside it.
#include "base/report.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "base/fatal.h"
#include "platform/platform.h"

namespace brio {
namespace {

std::mutex g_log_mutex;
ReportSinks g_sinks;
bool g_create_log = false;
bool g_dev_mode = false;
thread_local int g_log_depth = 0;  // a sink that reports while logging must not recurse

std::string CutText(std::string text) {
  if (text.size() > static_cast<size_t>(kReportTextLimit)) text.resize(kReportTextLimit);
  return text;
}

// BRIO_DEBUG_OUTPUT=1 asks for every log line on the debugger output outside developer mode too.
bool DebugOutputRequested() {
  static const bool requested = [] {
    const char* value = std::getenv("BRIO_DEBUG_OUTPUT");
    return value && std::string_view(value) == "1";
  }();
  return requested;
}

// A log line goes to the log's sinks when the log is on, and to the debugger output (standard
// error) in developer mode or on request; the lines of a warning or an error always reach it.
void WriteLogLine(std::string text, bool is_report = false) {
  bool to_debug_output = is_report || (g_create_log && (g_dev_mode || DebugOutputRequested()));
  if (!g_create_log && !to_debug_output) return;
  text = CutText(std::move(text));
  if (!text.empty() && text.back() != '\n') text.push_back('\n');
  if (g_log_depth > 0) return;  // checked before locking: the lock is not re-entrant
  std::lock_guard<std::mutex> lock(g_log_mutex);
  ++g_log_depth;
  if (g_create_log && g_sinks.log_file) g_sinks.log_file(text);
  if (to_debug_output) WriteDebugOutput(text);
  if (g_create_log && g_sinks.console) g_sinks.console(text);
  --g_log_depth;
}

void ShowReportBox(const char* title, const std::string& text, bool is_error) {
  if (!g_dev_mode || !g_sinks.message_box) return;
  g_sinks.message_box(title, text, is_error);
}

}  // namespace

void SetReportSinks(ReportSinks sinks) {
  std::lock_guard<std::mutex> lock(g_log_mutex);
  g_sinks = std::move(sinks);
}

ReportSinks& GetReportSinks() { return g_sinks; }

void SetReportFlags(bool create_log, bool dev_mode) {
  g_create_log = create_log;
  g_dev_mode = dev_mode;
}

bool IsLogEnabled() { return g_create_log; }
bool IsDevMode() { return g_dev_mode; }

std::string FormatReportText(const char* format, va_list args) {
  char buffer[kReportTextLimit + 1];
  vsnprintf(buffer, sizeof buffer, format, args);
  return buffer;
}

void LogMessageV(const char* format, va_list args) {
  if (!g_create_log) return;
  WriteLogLine(FormatReportText(format, args));
}

void LogMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  LogMessageV(format, args);
  va_end(args);
}

void ReportWarning(const char* source, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = FormatReportText(format, args);
  va_end(args);
  std::string report =
      CutText("WARNING AT " + std::string(source) + " LINE " + std::to_string(line) + ":\n" + message);
  WriteLogLine(report, true);
  ShowReportBox("WARNING", report, false);
}

void ReportError(const char* source, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = FormatReportText(format, args);
  va_end(args);
  std::string_view tag(source);
  size_t cut = tag.find_last_of("/\\");
  if (cut != std::string_view::npos) tag.remove_prefix(cut + 1);
  std::string report =
      CutText("ERROR AT " + std::string(tag) + ", LINE " + std::to_string(line) + ":\n" + message);
  WriteLogLine("\n----------");
  WriteLogLine(report, true);
  RecordFatalReport(report);
  ShowReportBox("ERROR", report, true);
  throw ErrorException{};
}

}  // namespace brio
