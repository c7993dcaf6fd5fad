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
// Start-up's first steps run before the configuration has said whether there is a log, so a
// fatal error there (a configuration file that does not parse, say) would reach no one: while the
// log is pending, errors also go to the debugger output (standard error), with their source.
void SetLogPending(bool pending);

void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogMessageV(const char* format, va_list args);
void ReportWarning(const char* source, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void ReportError(const char* source, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// printf into a std::string, cut at kReportTextLimit characters.
std::string FormatReportText(const char* format, va_list args);

}  // namespace brio
