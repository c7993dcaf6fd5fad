// Log and report rules: the 1020-character cut, line feeds, literal % in reports, the error tail.
#include "base/report.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace brio {
namespace {

using testing::CapturedReports;

// Makes one or two log or report calls while CapturedReports is alive, then compares the captured
// lines and boxes with the exact text expected.
TEST(Report, LogOffWritesNothingAnywhere) {
  CapturedReports captured;
  SetReportFlags(false, true);
  LogMessage("hidden");
  ReportWarning("storage", 3, "also hidden");
  EXPECT_TRUE(captured.lines.empty());
}

TEST(Report, LinesAreCutAndEndedOnce) {
  CapturedReports captured;
  // 1500 characters shrink to 1020, and the line feed comes on top of that.
  LogMessage("%s", std::string(1500, 'x').c_str());
  LogMessage("ends\n");
  ASSERT_EQ(captured.lines.size(), 2u);
  EXPECT_EQ(captured.lines[0], std::string(1020, 'x') + "\n");
  EXPECT_EQ(captured.lines[1], "ends\n");
}

TEST(Report, WarningKeepsTagAndWritesPercentLiterally) {
  CapturedReports captured;
  // The argument's own %d survives because formatted text is not formatted a second time.
  ReportWarning("win32\\brio_main_win32", 12, "%s", "value %d stays");
  EXPECT_EQ(captured.Log(), "WARNING AT win32\\brio_main_win32 LINE 12:\nvalue %d stays\n");
  EXPECT_TRUE(captured.boxes.empty());  // boxes only in developer mode
}

TEST(Report, ErrorLogsTailShowsBoxInDevModeAndThrows) {
  CapturedReports captured(/*dev_mode=*/true);
  EXPECT_THROW(ReportError("win32\\brio_main_win32", 7, "broken %d", 5), ErrorException);
  // Unlike a warning, an error drops the tag's directory part and puts a separator first.
  EXPECT_EQ(captured.Log(), "\n----------\nERROR AT brio_main_win32, LINE 7:\nbroken 5\n");
  ASSERT_EQ(captured.boxes.size(), 1u);
  // The box omits the separator and the final line feed.
  EXPECT_EQ(captured.boxes[0], "ERROR: ERROR AT brio_main_win32, LINE 7:\nbroken 5");
}

TEST(Report, ReportsAreCutAtTheLimit) {
  CapturedReports captured;
  ReportWarning("render", 1, "%s", std::string(2000, 'y').c_str());
  ASSERT_EQ(captured.lines.size(), 1u);
  // The heading counts towards the 1020 characters; the line feed makes 1021.
  EXPECT_EQ(captured.lines[0].size(), 1021u);
}

}  // namespace
}  // namespace brio
