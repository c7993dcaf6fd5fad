// Conversions of 32-bit surface pixels (bytes R, G, B, A) into the texel layouts the back ends
// upload, and the process-wide switch of the error-diffusion dither of the 16-bit layouts.
#pragma once

#include <cstdint>
#include <vector>

namespace brio {

class Surface;

// The numbers are the engine's conversion ids.
enum class PixelConversion {
  kRgb24 = 1,      // 3 bytes R, G, B (Direct3D 24-bit textures)
  kRgb565 = 2,     // R bits 11..15, G 5..10, B 0..4 (16-bit opaque textures)
  kRgba4444 = 4,   // R bits 12..15, G 8..11, B 4..7, A 0..3 (OpenGL 16-bit alpha textures)
  kBgra32 = 6,     // 4 bytes B, G, R, A (Direct3D 32-bit textures)
  kBgrx32 = 7,     // the same bytes, for Direct3D textures without alpha
  kRgb565D3d = 8,  // as kRgb565
  kArgb4444 = 9,   // A bits 12..15, R 8..11, G 4..7, B 0..3 (Direct3D 16-bit alpha textures)
};

// Bytes per output pixel of a conversion.
int ConvertedPixelSize(PixelConversion conversion);

// Converts every pixel of `surface` into `out` (resized to fit; an existing buffer is reused).
// The 16-bit layouts are dithered first when 16-bit dithering is on.
void ConvertPixels(const Surface& surface, PixelConversion conversion, std::vector<uint8_t>* out);

void SetDithering16Bit(bool enabled);
bool IsDithering16BitEnabled();

// The error-diffusion dither on bytes R, G, B, A of width × height pixels; a channel depth of −1
// leaves that channel alone.
void DitherPixels(uint8_t* pixels, int width, int height, const int depths[4]);

}  // namespace brio
