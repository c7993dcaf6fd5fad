// The OpenGL error checkpoints: a labelled glGetError that logs what it finds and goes on, since
// OpenGL errors are never fatal to the engine.
#pragma once

namespace brio {

// Logs "[render : LINE] GL ERROR {CODE}: LABEL" when an error is pending; true when one was. LINE
// is the caller's (the builtin, unlike std::source_location, is in every compiler the build uses).
bool CheckGLError(const char* label, int line = __builtin_LINE());

}  // namespace brio
