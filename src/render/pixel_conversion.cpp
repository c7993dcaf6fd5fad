// The texel-layout conversions and the error-diffusion dither (each value rounded to its nearest
// level; half the error to the right, a quarter below-left and a quarter below).
#include "render/pixel_conversion.h"

#include <algorithm>
#include <cstring>

#include "render/surface.h"

namespace brio {
namespace {

bool g_dithering = false;

// The 8-bit value a level of `bits` bits stands for: the level's bits repeated, as the hardware
// widens a 4-, 5- or 6-bit texel, so the top bits of the result are the level again and the
// lowest and highest levels are 0 and 255.
int WidenLevel(int level, int bits) {
  int widened = 0;
  for (int shift = 8 - bits; shift > -bits; shift -= bits)
    widened |= shift >= 0 ? level << shift : level >> -shift;
  return widened;
}

// The nearest level of `bits` bits to `value` (0..255), widened back to 8 bits.
float QuantiseChannel(float value, int bits) {
  int levels = (1 << bits) - 1;
  float clamped = std::clamp(value, 0.0f, 255.0f);
  return float(WidenLevel(int(clamped * float(levels) / 255.0f + 0.5f), bits));
}

bool IsSixteenBit(PixelConversion conversion) { return ConvertedPixelSize(conversion) == 2; }

uint16_t PackSixteen(PixelConversion conversion, const uint8_t* p) {
  switch (conversion) {
    case PixelConversion::kRgba4444:
      return uint16_t((p[0] >> 4) << 12 | (p[1] >> 4) << 8 | (p[2] >> 4) << 4 | (p[3] >> 4));
    case PixelConversion::kArgb4444:
      return uint16_t((p[3] >> 4) << 12 | (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    default:
      return uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
  }
}

}  // namespace

void SetDithering16Bit(bool enabled) { g_dithering = enabled; }
bool IsDithering16BitEnabled() { return g_dithering; }

int ConvertedPixelSize(PixelConversion conversion) {
  switch (conversion) {
    case PixelConversion::kRgb24:
      return 3;
    case PixelConversion::kBgra32:
    case PixelConversion::kBgrx32:
      return 4;
    default:
      return 2;
  }
}

void DitherPixels(uint8_t* pixels, int width, int height, const int depths[4]) {
  // The errors carried to the next pixel and the next row; kept unrounded, so that small errors
  // add up instead of vanishing.
  std::vector<float> this_row(size_t(width) + 1), next_row(size_t(width) + 1);
  for (int channel = 0; channel < 4; ++channel) {
    int depth = std::min(depths[channel], 8);
    if (depth < 0) continue;
    std::fill(next_row.begin(), next_row.end(), 0.0f);
    for (int y = 0; y < height; ++y) {
      std::swap(this_row, next_row);
      std::fill(next_row.begin(), next_row.end(), 0.0f);
      for (int x = 0; x < width; ++x) {
        uint8_t* byte = pixels + (size_t(y) * width + x) * 4 + channel;
        float value = float(*byte) + this_row[x];
        float level = depth == 0 ? 0.0f : QuantiseChannel(value, depth);
        float error = value - level;
        *byte = uint8_t(level);
        // Half of the error to the right, a quarter below-left and a quarter below.
        this_row[x + 1] += error / 2;
        if (x > 0) next_row[x - 1] += error / 4;
        next_row[x] += error / 4;
      }
    }
  }
}

void ConvertPixels(const Surface& surface, PixelConversion conversion, std::vector<uint8_t>* out) {
  size_t count = size_t(surface.width()) * surface.height();
  int size = ConvertedPixelSize(conversion);
  out->resize(count * size);
  if (count == 0) return;
  const uint8_t* source = surface.bytes();
  std::vector<uint8_t> dithered;
  if (IsSixteenBit(conversion) && g_dithering) {
    dithered.assign(source, source + count * 4);
    bool four_bits = conversion == PixelConversion::kRgba4444 || conversion == PixelConversion::kArgb4444;
    const int depths565[4] = {5, 6, 5, 0};
    const int depths4444[4] = {4, 4, 4, 4};
    DitherPixels(dithered.data(), surface.width(), surface.height(), four_bits ? depths4444 : depths565);
    source = dithered.data();
  }
  uint8_t* target = out->data();
  for (size_t i = 0; i < count; ++i, source += 4, target += size) {
    switch (conversion) {
      case PixelConversion::kRgb24:
        std::memcpy(target, source, 3);
        break;
      case PixelConversion::kBgra32:
      case PixelConversion::kBgrx32:
        target[0] = source[2];
        target[1] = source[1];
        target[2] = source[0];
        target[3] = source[3];
        break;
      default: {
        uint16_t word = PackSixteen(conversion, source);
        std::memcpy(target, &word, 2);
      }
    }
  }
}

}  // namespace brio
