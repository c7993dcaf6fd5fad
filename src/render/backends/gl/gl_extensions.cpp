// Run-time lookup of the OpenGL extension functions through the platform's context.
#include "render/backends/gl/gl_extensions.h"

#include <cstring>

#include "platform/platform.h"

namespace brio {
namespace {

// Fills a table of function pointers for the current OpenGL context. Each framebuffer function
// passes through Load to LoadExtensionFunction, which checks the extension list before asking the
// platform for the address. A context must be current first, and the table should be loaded anew
// for another one, since addresses can depend on the context.
constexpr const char* kFramebufferExtension = "GL_EXT_framebuffer_object";

// Function is deduced from the slot, so the cast always fits the field; the compiler cannot check
// that the name matches it.
template <typename Function>
void Load(Function* slot, const char* name) {
  *slot = reinterpret_cast<Function>(LoadExtensionFunction(name, kFramebufferExtension));
}

}  // namespace

// One missing entry makes the whole set unusable, so callers need only this test before using
// render targets.
bool FramebufferFunctions::available() const {
  return gen_framebuffers && delete_framebuffers && bind_framebuffer && framebuffer_texture_2d &&
         gen_renderbuffers && delete_renderbuffers && bind_renderbuffer && renderbuffer_storage &&
         framebuffer_renderbuffer;
}

void* LoadExtensionFunction(const char* function, const char* extension) {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // glGetString gives null when no context is current, and strstr must not receive that.
  if (!extensions || !std::strstr(extensions, extension)) return nullptr;
  return GetPlatform().GetGLProcAddress(function);
}

GLExtensions LoadGLExtensions() {
  GLExtensions table;
  FramebufferFunctions& f = table.framebuffer;
  Load(&f.gen_framebuffers, "glGenFramebuffersEXT");
  Load(&f.delete_framebuffers, "glDeleteFramebuffersEXT");
  Load(&f.bind_framebuffer, "glBindFramebufferEXT");
  Load(&f.framebuffer_texture_2d, "glFramebufferTexture2DEXT");
  Load(&f.gen_renderbuffers, "glGenRenderbuffersEXT");
  Load(&f.delete_renderbuffers, "glDeleteRenderbuffersEXT");
  Load(&f.bind_renderbuffer, "glBindRenderbufferEXT");
  Load(&f.renderbuffer_storage, "glRenderbufferStorageEXT");
  Load(&f.framebuffer_renderbuffer, "glFramebufferRenderbufferEXT");
  // glBlendEquation belongs to several extensions and to OpenGL 1.4: it is asked for by name only.
  table.blend_equation =
      reinterpret_cast<PFNGLBLENDEQUATIONPROC>(GetPlatform().GetGLProcAddress("glBlendEquation"));
  return table;
}

}  // namespace brio
