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
  std::_Exit(3);
}

}  // namespace brio
