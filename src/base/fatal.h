// The end of a run after a fatal error: the crash guard's handler. Reached from the process
// entry, which catches ErrorException, and from every native function called by a script.
#pragma once

namespace brio {

// Called once the fatal report has been logged and shown; ends the process without the orderly
// shutdown. The app installs the full crash report; until then the process exits with code 3.
using FatalErrorHandler = void (*)();
void SetFatalErrorHandler(FatalErrorHandler handler);
[[noreturn]] void HandleFatalError();

}  // namespace brio
