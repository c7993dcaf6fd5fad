// Texture-memory accounting by OpenGL's rule (bytes per texel from `tex_16bit` and alpha), shared
// by the OpenGL back end and the recording back end that stands in for it.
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
