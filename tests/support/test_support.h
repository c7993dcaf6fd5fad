// Helpers shared by the unit tests: temporary directories, writing fixture files, and capturing
// what the engine reports.
#pragma once

#include <string>
#include <vector>

#include "base/report.h"

namespace brio::testing {

// A fresh directory under the system's temporary place, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + relative
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }
  // Writes `content` to path()/relative, creating parent directories.
  void WriteFile(const std::string& relative, const std::string& content) const;
  // Makes path()/relative with ImageMagick, `convert <arguments> <file>`, creating parent
  // directories; a failed command fails the test.
  void MakeImage(const std::string& relative, const std::string& arguments) const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);

// Makes the file `path` by running `command` (a shell command that writes it); a failed command
// fails the test. `key` names what is made, whatever the path (the tool's arguments). Where the
// tools cannot run (the Windows tests under Wine), the files come instead from the folder
// BRIO_TEST_MADE_FILES names, filled by a run of the same tests on Linux with that variable set:
// each file is kept there under a name made from its key.
void MakeFileWithTool(const std::string& key, const std::string& command, const std::string& path);
// The image `convert <arguments> <path>` makes (ImageMagick), through MakeFileWithTool.
void MakeImageFile(const std::string& arguments, const std::string& path);

// While alive: logging on (dev mode as given), every logged line and every message box recorded.
class CapturedReports {
 public:
  explicit CapturedReports(bool dev_mode = false);
  ~CapturedReports();
  std::vector<std::string> lines;  // logged lines, each with its line feed
  std::vector<std::string> boxes;  // "TITLE: text"
  // Everything logged, joined.
  std::string Log() const;
  bool Contains(const std::string& text) const { return Log().find(text) != std::string::npos; }

 private:
  ReportSinks saved_;
};

}  // namespace brio::testing
