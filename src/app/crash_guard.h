// The crash guard around a run: a fatal error or a fatal signal (on any thread) writes crash.dmp
// into the writable directory when the log is on, starts the crash reporter, and ends the process
// without the orderly shutdown.
#pragma once

#include <functional>

namespace brio {

// Installs the guard for the rest of the process: the fatal-error handler and the signal handlers.
// Until UpdateCrashReportPaths, the dump goes to "crash.dmp" in the working directory.
void InstallCrashGuard();
// After a successful start-up: the dump and the log paths given to the reporter are those of the
// writable directory.
void UpdateCrashReportPaths();
// Runs `body`; an ErrorException leaving it ends the process through HandleFatalError.
void RunUnderCrashGuard(const std::function<void()>& body);

}  // namespace brio
