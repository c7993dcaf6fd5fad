// The OpenGL functions the back end finds at run time: the framebuffer-object functions of
// GL_EXT_framebuffer_object and glBlendEquation, each null where the driver lacks it.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>  // Windows' gl.h stops at OpenGL 1.1

namespace brio {

// The framebuffer-object functions render targets use; all null without the extension.
struct FramebufferFunctions {
  PFNGLGENFRAMEBUFFERSEXTPROC gen_framebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSEXTPROC delete_framebuffers = nullptr;
  PFNGLBINDFRAMEBUFFEREXTPROC bind_framebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DEXTPROC framebuffer_texture_2d = nullptr;
  PFNGLGENRENDERBUFFERSEXTPROC gen_renderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSEXTPROC delete_renderbuffers = nullptr;
  PFNGLBINDRENDERBUFFEREXTPROC bind_renderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEEXTPROC renderbuffer_storage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC framebuffer_renderbuffer = nullptr;

  bool available() const;
};

struct GLExtensions {
  FramebufferFunctions framebuffer;
  PFNGLBLENDEQUATIONPROC blend_equation = nullptr;
};

// The address of `function` from the current context when the context's extension list names
// `extension` (as a substring); null otherwise.
void* LoadExtensionFunction(const char* function, const char* extension);

// The table for the current context.
GLExtensions LoadGLExtensions();

}  // namespace brio
