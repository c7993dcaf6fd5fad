// The labelled OpenGL error checkpoint.
#include "render/backends/gl/gl_error_check.h"

#include <GL/gl.h>

#include "base/report.h"

namespace brio {

bool CheckGLError(const char* label, std::source_location where) {
  GLenum error = glGetError();
  if (error == GL_NO_ERROR) return false;
  LogMessage("[%s : %d] GL ERROR {%d}: %s", "render", int(where.line()), int(error), label);
  return true;
}

}  // namespace brio
