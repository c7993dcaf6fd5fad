// The crash guard's handler hook; the default ends the process at once.
#include "base/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace brio {
namespace {

FatalErrorHandler g_handler = nullptr;

}  // namespace

void SetFatalErrorHandler(FatalErrorHandler handler) { g_handler = handler; }

void HandleFatalError() {
  if (g_handler) g_handler();
  std::fflush(nullptr);
  std::quick_exit(3);  // no destructors, but what must go with the process (the instance lock) goes
}

}  // namespace brio
