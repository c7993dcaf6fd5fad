// Log and error reporting: LogMessage, ReportWarning and ReportError, the three operations that
// carry every diagnostic of the engine. Outputs (log file, console, message boxes) are sinks set by the app.
#pragma once

#include <cstdarg>
#include <functional>
#include <string_view>

namespace brio {

// Thrown by ReportError after the message has been logged and shown. Nothing in the engine
// catches it but the crash guard at the process entry.
struct ErrorException {};

// Longest text a log line or a report carries; longer text is cut.
inline constexpr int kReportTextLimit = 1020;

// Where reports go. The app installs these once its pieces exist; unset sinks are skipped.
struct ReportSinks {
  std::function<void(std::string_view line)> log_file;  // appends to log.txt
  std::function<void(std::string_view line)> console;   // the developer console's line list
  std::function<void(std::string_view title, std::string_view text, bool is_error)> message_box;
};

void SetReportSinks(ReportSinks sinks);
ReportSinks& GetReportSinks();

// The two configuration flags reporting reads. Before the configuration is read both are off.
void SetReportFlags(bool create_log, bool dev_mode);
bool IsLogEnabled();
bool IsDevMode();

void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogMessageV(const char* format, va_list args);
void ReportWarning(const char* source, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void ReportError(const char* source, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// printf into a std::string, cut at kReportTextLimit characters.
std::string FormatReportText(const char* format, va_list args);

}  // namespace brio
