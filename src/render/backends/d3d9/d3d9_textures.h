// Pixel work of the Direct3D 9 back end: texel formats chosen from `tex_16bit` and alpha, surfaces
// converted into locked texture levels, the four UpdateTexture layouts, and back-buffer pixels
// copied into a screenshot surface.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

#include "render/render_backend.h"

namespace brio {

class Surface;

// The format asked of D3DX for a texture from a surface or a blank one (D3DX may substitute a
// format the device supports: the caller reads the real one back).
D3DFORMAT ChooseTextureFormat(bool alpha, bool allow_16bit);

// Fills a locked level of `format` with the surface's pixels; false for a format it cannot write.
bool WriteSurfaceTexels(const Surface& surface, D3DFORMAT format, const D3DLOCKED_RECT& locked,
                        std::vector<uint8_t>* scratch);

// Writes width × height pixels of `layout` into a locked rectangle of a 32-bit texture (B, G, R, A).
void WriteLayoutTexels(const uint8_t* data, int width, int height, PixelLayout layout,
                       const D3DLOCKED_RECT& locked);

// Copies a locked rectangle of back-buffer pixels of `format` into `out` (rows bottom-up, B, G,
// R, A with the alpha of a format without one at 255); false for a format it cannot read.
bool ReadBackBufferTexels(const D3DLOCKED_RECT& locked, D3DFORMAT format, int width, int height,
                          Surface* out);

// The HRESULT's name from the engine's fixed table ("Unknown error" for the rest).
const char* D3DErrorName(HRESULT result);

}  // namespace brio
