// Box blur, tinting and composition of glyph coverage, in integers: a text block is rasterised
// once, but a long block has thousands of glyph images to compose.
#include "text/glyph_image.h"

#include <algorithm>

#include "render/surface.h"

namespace brio {
namespace {

// One box pass over `length` values read and written with a stride: each output is the mean of
// the 2r + 1 inputs around it (outside the image counts as 0).
void BoxPass(const uint8_t* in, uint8_t* out, int length, int stride, int radius) {
  int window = 2 * radius + 1, sum = 0;
  for (int i = 0; i < std::min(radius, length); ++i) sum += in[size_t(i) * stride];
  for (int i = 0; i < length; ++i) {
    int enter = i + radius, leave = i - radius - 1;
    if (enter < length) sum += in[size_t(enter) * stride];
    if (leave >= 0) sum -= in[size_t(leave) * stride];
    out[size_t(i) * stride] = uint8_t((sum + window / 2) / window);
  }
}

struct Rgb {
  int r, g, b;
};

Rgb RgbOf(uint32_t colour) { return {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)}; }

// The layer's colour for row `row` of a glyph image `rows` high.
Rgb RowColour(const FontLayer& layer, int row, int rows) {
  if (layer.colour_mode == 0) return {255, 255, 255};
  Rgb start = RgbOf(layer.colour1);
  if (layer.colour_mode == 1 || rows <= 0) return start;
  Rgb end = RgbOf(layer.colour2);
  return {start.r + (end.r - start.r) * row / rows, start.g + (end.g - start.g) * row / rows,
          start.b + (end.b - start.b) * row / rows};
}

// Straight-alpha "over" of one pixel.
void Over(uint8_t* d, Rgb c, int a) {
  int da = d[3];
  int kept = da * (255 - a);  // destination weight × 255
  int out = a * 255 + kept;   // output alpha × 255
  d[0] = uint8_t((c.r * a * 255 + d[0] * kept) / out);
  d[1] = uint8_t((c.g * a * 255 + d[1] * kept) / out);
  d[2] = uint8_t((c.b * a * 255 + d[2] * kept) / out);
  d[3] = uint8_t((out + 127) / 255);
}

}  // namespace

void BoxBlur(const GreyImage& image, int radius, GreyImage* out, GreyImage* scratch) {
  int width = image.width + 2 * radius, height = image.height + 2 * radius;
  scratch->Resize(width, height);
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.pixels.begin() + size_t(y) * image.width, image.width,
                scratch->pixels.begin() + size_t(y + radius) * width + radius);
  out->Resize(width, height);
  for (int y = 0; y < height; ++y)
    BoxPass(scratch->pixels.data() + size_t(y) * width, out->pixels.data() + size_t(y) * width, width, 1,
            radius);
  for (int x = 0; x < width; ++x)
    BoxPass(out->pixels.data() + x, scratch->pixels.data() + x, height, width, radius);
  std::swap(out->pixels, scratch->pixels);
}

void ComposeGlyph(Surface& block, const GreyView& glyph, int x, int y, const FontLayer& layer) {
  int alpha = int(std::clamp(layer.alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
  if (alpha == 0) return;
  int top = std::max(0, -y), bottom = std::min(glyph.height, block.height() - y);
  int left = std::max(0, -x), right = std::min(glyph.width, block.width() - x);
  for (int row = top; row < bottom; ++row) {
    Rgb colour = RowColour(layer, row, glyph.height);
    uint8_t* target = block.PixelBytes(x + left, y + row);
    // Upright glyphs (nearly all) are read along their row; turned ones pixel by pixel.
    const uint8_t* source = glyph.turned ? nullptr : glyph.pixels + size_t(row) * glyph.stride;
    for (int column = left; column < right; ++column, target += 4) {
      int coverage = source ? source[column] : glyph.At(column, row);
      if (coverage == 0) continue;
      int a = alpha == 255 ? coverage : (coverage * alpha + 127) / 255;
      if (target[3] == 0 || a == 255) {
        target[0] = uint8_t(colour.r), target[1] = uint8_t(colour.g), target[2] = uint8_t(colour.b);
        target[3] = uint8_t(a);
      } else {
        Over(target, colour, a);
      }
    }
  }
}

}  // namespace brio
