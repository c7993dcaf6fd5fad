// Box blur, tinting and composition of glyph coverage, in integers: a text block is rasterised
// once, but a long block has thousands of glyph images to compose.
#include "text/glyph_image.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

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

// The layer's opacity in 0-255.
int LayerAlpha(const FontLayer& layer) { return int(std::clamp(layer.alpha, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Where the alpha byte of a pixel's bytes R, G, B, A sits in the pixel read as one word.
constexpr int kAlphaShift = std::endian::native == std::endian::little ? 24 : 0;

// The colour as a pixel word with alpha 0.
uint32_t RgbWord(Rgb colour) {
  const uint8_t bytes[4] = {uint8_t(colour.r), uint8_t(colour.g), uint8_t(colour.b), 0};
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  return word;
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

// One row of coverage composed over `count` pixels. A pixel still clear, or covered opaquely,
// takes the glyph's colour and coverage; "over" is needed only where two glyphs' edges meet.
void ComposeRow(const uint8_t* coverage, uint8_t* target, int count, Rgb colour, int alpha) {
  uint32_t rgb = RgbWord(colour);
  for (int i = 0; i < count; ++i, target += 4) {
    int c = coverage[i];
    if (c == 0) continue;
    int a = alpha == 255 ? c : (c * alpha + 127) / 255;
    if (target[3] != 0 && a != 255) {
      Over(target, colour, a);
      continue;
    }
    uint32_t pixel = rgb | uint32_t(a) << kAlphaShift;
    std::memcpy(target, &pixel, 4);
  }
}

// "Over" of coverage alone: the alpha of a glyph pixel of coverage c composed over alpha d.
uint8_t OverCoverage(unsigned c, unsigned d) {
  if (c == 0 || d == 0) return uint8_t(c | d);
  return uint8_t((c * 255 + d * (255 - c) + 127) / 255);
}

// Copies `count` bytes; a glyph's row is mostly shorter than 16, for which a call of memcpy
// would cost more than the copy.
void CopyShortRun(const uint8_t* from, uint8_t* to, int count) {
  if (count > 16 || count < 4) {
    if (count > 0) std::memcpy(to, from, size_t(count));
    return;
  }
  // Two words that overlap in the middle cover 4-8 or 8-16 bytes.
  auto copy_ends = [&](auto word) {
    constexpr int kSize = int(sizeof word);
    decltype(word) head, tail;
    std::memcpy(&head, from, kSize);
    std::memcpy(&tail, from + count - kSize, kSize);
    std::memcpy(to, &head, kSize);
    std::memcpy(to + count - kSize, &tail, kSize);
  };
  if (count >= 8)
    copy_ends(uint64_t{});
  else
    copy_ends(uint32_t{});
}

// Calls compose(glyph row, coverage, target x, target y, count) for each row of `glyph` placed at
// (x, y) that shows in a target `width` × `height`, with the coverage of its visible columns.
template <typename ComposeVisibleRow>
void ForEachVisibleRow(const GreyView& glyph, int x, int y, int width, int height,
                       ComposeVisibleRow compose) {
  int top = std::max(0, -y), bottom = std::min(glyph.height, height - y);
  int left = std::max(0, -x), right = std::min(glyph.width, width - x);
  if (left >= right) return;
  std::vector<uint8_t> upright;  // a row of a turned glyph (rare: only some cached glyphs are)
  for (int row = top; row < bottom; ++row) {
    const uint8_t* coverage;
    if (glyph.turned) {
      upright.resize(size_t(right));
      for (int column = left; column < right; ++column) upright[size_t(column)] = glyph.At(column, row);
      coverage = upright.data();
    } else {
      coverage = glyph.pixels + size_t(row) * glyph.stride;
    }
    compose(row, coverage + left, x + left, y + row, right - left);
  }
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
  int alpha = LayerAlpha(layer);
  if (alpha == 0) return;
  ForEachVisibleRow(glyph, x, y, block.width(), block.height(),
                    [&](int row, const uint8_t* coverage, int tx, int ty, int count) {
                      ComposeRow(coverage, block.PixelBytes(tx, ty), count,
                                 RowColour(layer, row, glyph.height), alpha);
                    });
}

bool DrawsInOneOpaqueColour(const FontLayer& layer) {
  return layer.colour_mode != 2 && LayerAlpha(layer) == 255;
}

void CoveragePlane::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (pixels_.size() < size_t(width_) * size_t(height_)) pixels_.resize(size_t(width_) * size_t(height_));
  ink_end_.assign(size_t(height_), kUntouched);
}

void CoveragePlane::Compose(const GreyView& glyph, int x, int y) {
  // Locals, not members: every byte written could otherwise alias them and force their reload.
  const int width = width_;
  uint8_t* const pixels = pixels_.data();
  int* const ink_ends = ink_end_.data();
  ForEachVisibleRow(glyph, x, y, width, height_,
                    [=](int, const uint8_t* coverage, int tx, int ty, int count) {
                      uint8_t* row = pixels + size_t(ty) * size_t(width);
                      int end = ink_ends[ty];
                      if (end == kUntouched) {
                        std::memset(row, 0, size_t(width));
                        end = 0;
                      }
                      int shared = std::clamp(end - tx, 0, count);  // the columns that may hold ink already
                      for (int i = 0; i < shared; ++i) row[tx + i] = OverCoverage(coverage[i], row[tx + i]);
                      CopyShortRun(coverage + shared, row + tx + shared, count - shared);
                      ink_ends[ty] = std::max(end, tx + count);
                    });
}

void CoveragePlane::Colour(const FontLayer& layer, Surface& block) const {
  uint32_t rgb = RgbWord(RowColour(layer, 0, 1));
  for (int y = 0; y < height_; ++y) {
    const uint8_t* coverage = pixels_.data() + size_t(y) * size_t(width_);
    uint32_t* pixels = block.pixels() + size_t(y) * size_t(block.width());
    int end = std::max(ink_end_[size_t(y)], 0);
    for (int x = 0; x < end; ++x) pixels[x] = coverage[x] ? rgb | uint32_t(coverage[x]) << kAlphaShift : 0;
    std::fill(pixels + end, pixels + width_, 0u);
  }
}

}  // namespace brio
