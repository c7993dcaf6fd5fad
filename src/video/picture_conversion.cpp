// Y'CbCr to RGB in 8-bit fixed point: one row at a time, with the sampling and the output format
// as template arguments so that the inner loop carries no branch.
#include "video/picture_conversion.h"

#include <algorithm>
#include <cstddef>

namespace brio {
namespace {

// BT.601, studio range (Y' 16..235, Cb and Cr 16..240), coefficients scaled by 256.
constexpr int kLuma = 298, kRedFromCr = 409, kGreenFromCb = 100, kGreenFromCr = 208, kBlueFromCb = 516;

inline uint8_t ClampToByte(int value) { return uint8_t(std::clamp(value, 0, 255)); }

// One output row from a luma row and the chroma rows holding its samples; `x0` is the picture's
// left edge in the coded frame.
template <int kShiftX, int kBytes>
void ConvertRow(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, int x0, int width, uint8_t* out) {
  for (int x = x0; x < x0 + width; ++x, out += kBytes) {
    int y = kLuma * (luma[x] - 16) + 128;
    int u = cb[x >> kShiftX] - 128, v = cr[x >> kShiftX] - 128;
    out[0] = ClampToByte((y + kRedFromCr * v) >> 8);
    out[1] = ClampToByte((y - kGreenFromCb * u - kGreenFromCr * v) >> 8);
    out[2] = ClampToByte((y + kBlueFromCb * u) >> 8);
    if constexpr (kBytes == 4) out[3] = 255;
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
