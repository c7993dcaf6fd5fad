// The labelled OpenGL error checkpoint.
#include "render/backends/gl/gl_error_check.h"

#include <GL/gl.h>
#include <GL/glext.h>  // Windows' gl.h stops at OpenGL 1.1

#include "base/report.h"

namespace brio {

bool CheckGLError(const char* label, int line) {
  GLenum error = glGetError();
  if (error == GL_NO_ERROR) return false;
  LogMessage("[%s : %d] GL ERROR {%d}: %s", "render", line, int(error), label);
  return true;
}

}  // namespace brio
