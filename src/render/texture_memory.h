// Texture-memory accounting shared by the back ends that follow OpenGL's rule.
#pragma once

#include <cstdint>

#include "base/engine_config.h"

namespace brio {

// width × height × (2 with `tex_16bit`, else 4 with alpha or 3 without).
inline int64_t OpenGLTextureMemory(int width, int height, bool alpha) {
  int bytes_per_texel = GetEngineConfig().tex_16bit ? 2 : alpha ? 4 : 3;
  return int64_t(width) * height * bytes_per_texel;
}

}  // namespace brio
