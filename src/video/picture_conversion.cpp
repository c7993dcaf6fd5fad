// Y'CbCr to RGB in fixed point through tables: each chroma sample's three colour offsets are
// looked up once for the luma pixels it covers, and a table clamps the sums to bytes. The sampling
// and the output format are template arguments, so that the inner loop carries no branch.
#include "video/picture_conversion.h"

#include <array>
#include <cstddef>

namespace brio {
namespace {

// BT.601, studio range (Y' 16..235, Cb and Cr 16..240), coefficients scaled by 256.
constexpr int kLuma = 298, kRedFromCr = 409, kGreenFromCb = 100, kGreenFromCr = 208, kBlueFromCb = 516;
// The sums, shifted down, lie in -280..535: the clamp table covers -512..767.
constexpr int kClampOffset = 512;

struct ConversionTables {
  std::array<int, 256> luma, red_from_cr, green_from_cb, green_from_cr, blue_from_cb;
  std::array<uint8_t, 1280> clamp;  // index value + kClampOffset
};

constexpr ConversionTables MakeTables() {
  ConversionTables t{};
  for (int i = 0; i < 256; ++i) {
    t.luma[i] = kLuma * (i - 16) + 128;  // with the rounding half
    t.red_from_cr[i] = kRedFromCr * (i - 128);
    t.green_from_cb[i] = -kGreenFromCb * (i - 128);
    t.green_from_cr[i] = -kGreenFromCr * (i - 128);
    t.blue_from_cb[i] = kBlueFromCb * (i - 128);
  }
  for (int i = 0; i < 1280; ++i) {
    int value = i - kClampOffset;
    t.clamp[size_t(i)] = uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
  }
  return t;
}

constexpr ConversionTables kTables = MakeTables();

template <int kBytes>
inline void StorePixel(int luma, int red, int green, int blue, uint8_t* out) {
  const uint8_t* clamp = kTables.clamp.data() + kClampOffset;
  int y = kTables.luma[size_t(luma)];
  out[0] = clamp[(y + red) >> 8];
  out[1] = clamp[(y + green) >> 8];
  out[2] = clamp[(y + blue) >> 8];
  if constexpr (kBytes == 4) out[3] = 255;
}

// The pixel at frame column `x`; returns where the next one goes.
template <int kShiftX, int kBytes>
inline uint8_t* ConvertPixel(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, int x, uint8_t* out) {
  size_t chroma = size_t(x >> kShiftX);
  StorePixel<kBytes>(luma[x], kTables.red_from_cr[cr[chroma]],
                     kTables.green_from_cb[cb[chroma]] + kTables.green_from_cr[cr[chroma]],
                     kTables.blue_from_cb[cb[chroma]], out);
  return out + kBytes;
}

// One output row from a luma row and the chroma rows holding its samples; `x0` is the picture's
// left edge in the coded frame. With horizontal subsampling, the two pixels of a chroma sample
// share its lookups; a picture edge in the middle of a sample is converted on its own.
template <int kShiftX, int kBytes>
void ConvertRow(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, int x0, int width, uint8_t* out) {
  int x = x0, end = x0 + width;
  if constexpr (kShiftX == 0) {
    for (; x < end; ++x) out = ConvertPixel<0, kBytes>(luma, cb, cr, x, out);
  } else {
    if ((x & 1) && x < end) out = ConvertPixel<1, kBytes>(luma, cb, cr, x++, out);
    for (; x + 2 <= end; x += 2, out += 2 * kBytes) {
      size_t chroma = size_t(x >> 1);
      int red = kTables.red_from_cr[cr[chroma]];
      int green = kTables.green_from_cb[cb[chroma]] + kTables.green_from_cr[cr[chroma]];
      int blue = kTables.blue_from_cb[cb[chroma]];
      StorePixel<kBytes>(luma[x], red, green, blue, out);
      StorePixel<kBytes>(luma[x + 1], red, green, blue, out + kBytes);
    }
    if (x < end) ConvertPixel<1, kBytes>(luma, cb, cr, x, out);
  }
}

template <int kShiftX, int kBytes>
void ConvertRows(const YCbCrPlanes& planes, const PictureRegion& region, uint8_t* out) {
  const ptrdiff_t row_bytes = ptrdiff_t(region.width) * kBytes;
  for (int row = 0; row < region.height; ++row, out += row_bytes) {
    int y = region.y + row, chroma_y = y >> region.chroma_shift_y;
    ConvertRow<kShiftX, kBytes>(planes.data[0] + ptrdiff_t(y) * planes.stride[0],
                                planes.data[1] + ptrdiff_t(chroma_y) * planes.stride[1],
                                planes.data[2] + ptrdiff_t(chroma_y) * planes.stride[2], region.x,
                                region.width, out);
  }
}

template <int kBytes>
void ConvertWithBytes(const YCbCrPlanes& planes, const PictureRegion& region, uint8_t* out) {
  if (region.chroma_shift_x == 0)
    ConvertRows<0, kBytes>(planes, region, out);
  else
    ConvertRows<1, kBytes>(planes, region, out);
}

}  // namespace

void ConvertPicture(const YCbCrPlanes& planes, const PictureRegion& region, VideoPixelFormat format,
                    uint8_t* out) {
  if (format == VideoPixelFormat::kRgb)
    ConvertWithBytes<3>(planes, region, out);
  else
    ConvertWithBytes<4>(planes, region, out);
}

}  // namespace brio
