// Glyph images on their way into a text block: the box blur, the tint of a layer and the
// composition of a tinted glyph over the block's RGBA pixels.
#pragma once

#include <cstdint>
#include <vector>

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

// A layer of one colour (not a gradient) at full opacity. Drawn first into a clear block, its
// pixels are that colour wherever any glyph covers them, with the composed coverage as alpha: its
// glyphs can be composed as coverage alone (CoveragePlane) and coloured once, which gives exactly
// the pixels ComposeGlyph would.
bool DrawsInOneOpaqueColour(const FontLayer& layer);

// The composed coverage of such a layer. Each row knows where its ink ends: glyphs come left to
// right, so most of a glyph lands beyond that end and is copied, and only the columns it shares
// with the glyph before it are composed. Rows are cleared when a glyph first reaches them; rows
// no glyph reaches are never read.
class CoveragePlane {
 public:
  // An empty plane of width × height (its buffer kept from block to block).
  void Reset(int width, int height);
  // Composes the glyph's coverage at (x, y) (the parts outside are cut off).
  void Compose(const GreyView& glyph, int x, int y);
  // Every pixel of `block` (the plane's size): the layer's colour with the coverage as alpha, and
  // clear where nothing covers it.
  void Colour(const FontLayer& layer, Surface& block) const;

 private:
  static constexpr int kUntouched = -1;  // a row no glyph has reached (not cleared yet)

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<int> ink_end_;  // per row: no ink from it on (or kUntouched)
};

}  // namespace brio
