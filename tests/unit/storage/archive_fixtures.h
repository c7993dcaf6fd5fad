// Fixtures for the pack and zip container tests: running the real tools that make archives
// (brio-pack, Info-ZIP zip) and writing many small files.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"

namespace brio::testing {

inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `program` with `args` in `directory`; its exit code (-1 when it did not exit). Its standard
// output and error go to `output` when given, and are discarded otherwise.
inline int ToolExitCode(const std::string& directory, const std::string& program,
                        const std::vector<std::string>& args, const std::string& output = "/dev/null") {
  std::string command = "cd " + ShellQuote(directory) + " && " + ShellQuote(program);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  int status = std::system((command + " >" + ShellQuote(output) + " 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same; true when it succeeded.
inline bool RunTool(const std::string& directory, const std::string& program,
                    const std::vector<std::string>& args, const std::string& output = "/dev/null") {
  return ToolExitCode(directory, program, args, output) == 0;
}

// The content the many-entry fixtures give entry `i`.
inline std::string NumberedContent(int i) { return "content of entry " + std::to_string(i) + "\n"; }
inline std::string NumberedName(int i) { return "files/f" + std::to_string(i) + ".txt"; }

// Writes NumberedName(i) with NumberedContent(i) for i in [0, count) under `dir`/`folder`.
inline void WriteNumberedFiles(const TempDir& dir, const std::string& folder, int count) {
  for (int i = 0; i < count; ++i) dir.WriteFile(folder + "/" + NumberedName(i), NumberedContent(i));
}

}  // namespace brio::testing
