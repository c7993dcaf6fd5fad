// The crash guard around a run: a fatal error ends the process with its message already logged,
// without the orderly shutdown.
#pragma once

#include <functional>

namespace brio {

// Runs `body`; an ErrorException leaving it ends the process through HandleFatalError.
void RunUnderCrashGuard(const std::function<void()>& body);

}  // namespace brio
