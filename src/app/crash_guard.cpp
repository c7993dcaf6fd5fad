// The crash guard's minimal form: the fatal report is already logged and shown when the
// exception arrives here, so all that is left is to end the process.
#include "app/crash_guard.h"

#include "base/fatal.h"
#include "base/report.h"

namespace brio {

void RunUnderCrashGuard(const std::function<void()>& body) {
  try {
    body();
  } catch (const ErrorException&) {
    HandleFatalError();
  }
}

}  // namespace brio
