// Conversion of a decoded Y'CbCr picture into RGB or RGBA rows: the picture region is cut out of
// the larger coded frame, and chroma planes of 4:2:0, 4:2:2 or 4:4:4 sampling are followed exactly.
#pragma once

#include <cstdint>

namespace brio {

enum class VideoPixelFormat {
  kRgb,  // 3 bytes per pixel, R, G, B
  kRgba  // 4 bytes per pixel, R, G, B, 255
};

inline int BytesPerPixel(VideoPixelFormat format) { return format == VideoPixelFormat::kRgb ? 3 : 4; }

// The three planes of a decoded frame, top row first; a stride may be negative.
struct YCbCrPlanes {
  const uint8_t* data[3] = {nullptr, nullptr, nullptr};
  int stride[3] = {0, 0, 0};
};

// Where the picture lies in the coded frame, in luma pixels from its top-left corner, and how the
// chroma planes are sampled: a chroma sample covers 1 << shift luma pixels on each axis.
struct PictureRegion {
  int x = 0, y = 0;
  int width = 0, height = 0;
  int chroma_shift_x = 1, chroma_shift_y = 1;
};

// Writes region.width × region.height pixels, rows top-down with no padding, into `out`, with the
// BT.601 studio-range matrix Theora uses.
void ConvertPicture(const YCbCrPlanes& planes, const PictureRegion& region, VideoPixelFormat format,
                    uint8_t* out);

}  // namespace brio
