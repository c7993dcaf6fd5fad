// The report sinks of a run. Appending to log.txt never raises a report itself: a log that cannot
// be written loses the line instead of recursing into a fatal error.
#include "app/report_sinks.h"

#include <cstdio>
#include <string>

#include "app/console_lines.h"
#include "app/crash_report.h"
#include "base/report.h"
#include "platform/platform.h"
#include "storage/storage.h"

namespace brio {
namespace {

void AppendToLogFile(std::string_view line) {
  RememberLogLine(line);
  if (!HasStorage()) return;
  Storage& storage = GetStorage();
  if (!storage.GetWritableContainer()) return;
  std::string path = storage.GetWritablePath("log.txt");
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) return;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

void ShowReportBox(std::string_view title, std::string_view text, bool is_error) {
  GetPlatform().ShowMessageBox(title, text, is_error ? MessageBoxIcon::kError : MessageBoxIcon::kInformation);
}

}  // namespace

void InstallReportSinks() {
  ReportSinks& sinks = GetReportSinks();
  ReportSinks installed = sinks;
  installed.log_file = AppendToLogFile;
  installed.console = AddLogLineToConsole;
  installed.message_box = ShowReportBox;
  SetReportSinks(std::move(installed));
}

}  // namespace brio
