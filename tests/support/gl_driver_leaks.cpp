// Keeps Mesa's GL libraries loaded for the whole test run and tells LeakSanitizer to ignore what
// they keep: SDL unloads them when its video stops, after which their leaks cannot be attributed.
#include <dlfcn.h>

#include <initializer_list>

namespace {

// Loading each library once more with RTLD_NODELETE pins it in memory; missing ones are skipped.
const bool kDriversPinned = [] {
  for (const char* library : {"libGL.so.1", "libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(library, RTLD_LAZY | RTLD_NODELETE);
  }
  return true;
}();

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\n"
         "leak:libLLVM\nleak:libglapi.so\nleak:libX11.so\nleak:libdbus-1.so\n";
}
