// Vertex: the single 24-byte vertex format of all drawing, and the texture address modes that
// go with each draw.
#pragma once

#include <cstdint>

namespace brio {

struct Vertex {
  float x = 0, y = 0;  // logical pixels, right and down are positive
  float z = 0;         // depth offset toward the viewer; 0 for flat sprites
  uint32_t colour = 0xFFFFFFFF;  // 0xAARRGGBB
  float u = 0, v = 0;
};
static_assert(sizeof(Vertex) == 24, "the back ends consume this layout unchanged");

// Texture address modes, in the Direct3D 9 numbering the whole engine uses.
inline constexpr int kAddressWrap = 1;
inline constexpr int kAddressMirror = 2;
inline constexpr int kAddressClamp = 3;
inline constexpr int kAddressBorder = 4;

}  // namespace brio
