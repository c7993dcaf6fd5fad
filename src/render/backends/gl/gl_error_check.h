// The OpenGL error checkpoints: a labelled glGetError that logs what it finds and goes on, since
// OpenGL errors are never fatal to the engine.
#pragma once

#include <source_location>

namespace brio {

// Logs "[render : LINE] GL ERROR {CODE}: LABEL" when an error is pending; true when one was.
bool CheckGLError(const char* label, std::source_location where = std::source_location::current());

}  // namespace brio
