// Starting other programs without a shell: detached (a URL opener, a crash reporter) or with
// their standard output captured (the desktop's dialog programs).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brio {

// Starts `program` (searched on PATH) with `args` and does not wait for it. The child is re-parented
// so that it never lingers as a zombie of the engine. True when the program was started.
bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& args);

// Sets (or, with null, removes) a variable of the process's environment, for the libraries that
// are configured only through one.
void SetEnvironmentVariable(const std::string& name, const char* value);

struct ProgramOutput {
  int exit_code = -1;  // -1 when the program did not exit normally
  std::string standard_output;
};

// Runs `program` (searched on PATH) to its end and returns what it wrote to standard output;
// nullopt when it could not be started (not installed, say).
std::optional<ProgramOutput> RunProgramForOutput(const std::string& program,
                                                 const std::vector<std::string>& args);

}  // namespace brio
