// The texel-layout conversions and the error-diffusion dither (a quantisation table per bit
// depth, half the error to the right, a quarter below-left and a quarter below).
#include "render/pixel_conversion.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "render/surface.h"

namespace brio {
namespace {

bool g_dithering = false;

struct DitherTables {
  std::array<std::array<uint8_t, 9>, 256> quantised{};  // [value][bits]
  std::array<uint8_t, 256> half{};
  std::array<uint8_t, 256> quarter{};
};

const DitherTables& GetDitherTables() {
  static const DitherTables tables = [] {
    DitherTables t;
    for (int v = 0; v < 256; ++v) {
      for (int k = 1; k <= 8; ++k) t.quantised[v][k] = uint8_t(int((255.0 / (1 << k)) * (v >> (8 - k))));
      t.half[v] = uint8_t(int(v * 0.5));
      t.quarter[v] = uint8_t(int(v * 0.25));
    }
    return t;
  }();
  return tables;
}

void AddError(uint8_t* byte, int error) { *byte = uint8_t(std::min(255, *byte + error)); }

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
  const DitherTables& t = GetDitherTables();
  auto at = [&](int x, int y, int channel) { return pixels + (size_t(y) * width + x) * 4 + channel; };
  for (int channel = 0; channel < 4; ++channel) {
    int depth = depths[channel];
    if (depth < 0) continue;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint8_t* byte = at(x, y, channel);
        uint8_t quantised = depth == 0 ? 0 : t.quantised[*byte][std::min(depth, 8)];
        int error = *byte - quantised;
        *byte = quantised;
        if (x + 1 < width) AddError(at(x + 1, y, channel), t.half[error]);
        if (y + 1 < height) {
          if (x > 0) AddError(at(x - 1, y + 1, channel), t.quarter[error]);
          AddError(at(x, y + 1, channel), t.quarter[error]);
        }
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
