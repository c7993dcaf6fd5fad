// Vertex: the single 24-byte vertex format of all drawing, and the texture address modes that
// go with each draw.
#pragma once

#include <algorithm>
#include <cstdint>

namespace brio {

struct Vertex {
  float x = 0, y = 0;            // logical pixels, right and down are positive
  float z = 0;                   // depth offset toward the viewer; 0 for flat sprites
  uint32_t colour = 0xFFFFFFFF;  // 0xAARRGGBB
  float u = 0, v = 0;
};
static_assert(sizeof(Vertex) == 24, "the back ends consume this layout unchanged");

// One colour component in [0, 1] as its byte of a packed colour, int(c × 255.001); values below
// 0 (and NaN) give 0, values above 1 give 255.
inline uint32_t ColourComponentByte(float c) {
  if (!(c > 0)) return 0;
  return uint32_t(std::min(c, 1.0f) * 255.001f);
}

// r, g, b in [0, 1] (white when `tint` is null) and the alpha as one 0xAARRGGBB colour.
inline uint32_t PackColour(const float* tint, float alpha) {
  if (!tint) return ColourComponentByte(alpha) << 24 | 0xFFFFFF;
  return ColourComponentByte(alpha) << 24 | ColourComponentByte(tint[0]) << 16 |
         ColourComponentByte(tint[1]) << 8 | ColourComponentByte(tint[2]);
}

// Texture address modes, in the Direct3D 9 numbering the whole engine uses.
inline constexpr int kAddressWrap = 1;
inline constexpr int kAddressMirror = 2;
inline constexpr int kAddressClamp = 3;
inline constexpr int kAddressBorder = 4;

}  // namespace brio
