// Glyph images on their way into a text block: the box blur, the tint of a layer and the
// composition of a tinted glyph over the block's RGBA pixels.
#pragma once

#include <cstdint>

#include "text/truetext_font.h"

namespace brio {

class Surface;

// A read-only view of an 8-bit coverage image, possibly stored turned clockwise (as a glyph in a
// turned atlas slot is): pixel (x, y) of the upright glyph is then read at (height − 1 − y, x).
struct GreyView {
  const uint8_t* pixels = nullptr;
  int stride = 0;
  int width = 0, height = 0;  // upright
  bool turned = false;
  uint8_t At(int x, int y) const {
    return turned ? pixels[size_t(x) * stride + size_t(height - 1 - y)]
                  : pixels[size_t(y) * stride + size_t(x)];
  }
};

inline GreyView ViewOf(const GreyImage& image) {
  return {image.pixels.data(), image.width, image.width, image.height};
}

// `image` grown by `radius` on every side into `out` and blurred by one horizontal and one
// vertical box pass of that radius; `scratch` is reused between calls.
void BoxBlur(const GreyImage& image, int radius, GreyImage* out, GreyImage* scratch);

// Composes the glyph's coverage, tinted as the layer says and faded by its alpha, over `block`
// at (x, y) (the parts outside are cut off).
void ComposeGlyph(Surface& block, const GreyView& glyph, int x, int y, const FontLayer& layer);

}  // namespace brio
