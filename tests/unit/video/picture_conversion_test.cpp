// ConvertPicture: the colours of the studio-range matrix, the chroma sample each pixel takes in
// 4:2:0, 4:2:2 and 4:4:4 (from the coded frame's origin, not the picture's), the picture region
// cut out of the frame, planes stored bottom-up, and the RGBA form.
#include "video/picture_conversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace brio::testing {
namespace {

struct Planes {
  std::vector<uint8_t> bytes[3];
  YCbCrPlanes view;
  // Planes of a width × height frame sampled as `region` says, filled with one colour.
  Planes(int width, int height, const PictureRegion& region, uint8_t y, uint8_t cb, uint8_t cr) {
    const uint8_t values[3] = {y, cb, cr};
    for (int i = 0; i < 3; ++i) {
      int w = i == 0 ? width : width >> region.chroma_shift_x;
      int h = i == 0 ? height : height >> region.chroma_shift_y;
      bytes[i].assign(size_t(w) * h, values[i]);
      view.data[i] = bytes[i].data();
      view.stride[i] = w;
    }
  }
  uint8_t& At(int plane, int x, int y) { return bytes[plane][size_t(y) * view.stride[plane] + x]; }
};

std::vector<uint8_t> Convert(const YCbCrPlanes& planes, const PictureRegion& region,
                             VideoPixelFormat format) {
  std::vector<uint8_t> out(size_t(region.width) * region.height * BytesPerPixel(format), 0xEE);
  ConvertPicture(planes, region, format, out.data());
  return out;
}

TEST(PictureConversionTest, ConvertsStudioRangeColours) {
  struct Case {
    uint8_t y, cb, cr;
    uint8_t rgb[3];
  };
  const Case cases[] = {
      {16, 128, 128, {0, 0, 0}},  {235, 128, 128, {255, 255, 255}}, {126, 128, 128, {128, 128, 128}},
      {81, 90, 240, {255, 0, 0}}, {145, 54, 34, {0, 255, 0}},       {41, 240, 110, {0, 0, 255}},
      {0, 0, 0, {0, 135, 0}},     {255, 255, 255, {255, 125, 255}},  // out of range: clamped
  };
  PictureRegion region{.width = 2, .height = 2, .chroma_shift_x = 1, .chroma_shift_y = 1};
  for (const Case& item : cases) {
    Planes planes(2, 2, region, item.y, item.cb, item.cr);
    std::vector<uint8_t> rgb = Convert(planes.view, region, VideoPixelFormat::kRgb);
    for (int pixel = 0; pixel < 4; ++pixel) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(rgb[pixel * 3 + c], item.rgb[c], 1)
            << int(item.y) << " " << int(item.cb) << " " << int(item.cr);
      }
    }
  }
}

// Chroma samples alternate red and blue: every pixel must show the colour of the sample that
// covers its place in the coded frame.
TEST(PictureConversionTest, EachPixelTakesTheChromaSampleOverItsPlaceInTheFrame) {
  struct Sampling {
    const char* name;
    int shift_x, shift_y;
  };
  const Sampling samplings[] = {{"4:2:0", 1, 1}, {"4:2:2", 1, 0}, {"4:4:4", 0, 0}};
  for (const Sampling& sampling : samplings) {
    SCOPED_TRACE(sampling.name);
    // An odd offset and size: the picture's first pixel shares its sample with the frame's.
    PictureRegion region{.x = 3,
                         .y = 1,
                         .width = 9,
                         .height = 5,
                         .chroma_shift_x = sampling.shift_x,
                         .chroma_shift_y = sampling.shift_y};
    Planes planes(16, 8, region, 81, 90, 240);  // red
    for (int y = 0; y < 8 >> sampling.shift_y; ++y) {
      for (int x = 0; x < 16 >> sampling.shift_x; ++x) {
        if ((x + y) % 2 == 0) continue;
        planes.At(1, x, y) = 240;  // blue chroma, at the luma of red: dark blue
        planes.At(2, x, y) = 110;
      }
    }
    std::vector<uint8_t> rgb = Convert(planes.view, region, VideoPixelFormat::kRgb);
    for (int y = 0; y < region.height; ++y) {
      for (int x = 0; x < region.width; ++x) {
        int fx = region.x + x, fy = region.y + y;
        bool blue = ((fx >> sampling.shift_x) + (fy >> sampling.shift_y)) % 2 == 1;
        const uint8_t* pixel = &rgb[(size_t(y) * region.width + x) * 3];
        EXPECT_EQ(pixel[0] > 128, !blue) << x << "," << y;
        EXPECT_EQ(pixel[2] > 128, blue) << x << "," << y;
      }
    }
  }
}

TEST(PictureConversionTest, CutsThePictureOutOfTheFrameInEitherRowOrder) {
  PictureRegion region{.x = 2, .y = 3, .width = 4, .height = 2, .chroma_shift_x = 0, .chroma_shift_y = 0};
  Planes planes(8, 8, region, 16, 128, 128);  // black, with a white picture
  for (int y = 3; y < 5; ++y) {
    for (int x = 2; x < 6; ++x) planes.At(0, x, y) = 235;
  }
  std::vector<uint8_t> expected(4 * 2 * 4, 255);
  EXPECT_EQ(Convert(planes.view, region, VideoPixelFormat::kRgba), expected);
  // The same frame with its rows stored bottom-up, as a decoder may give them.
  Planes flipped(8, 8, region, 16, 128, 128);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) flipped.At(0, x, 7 - y) = planes.At(0, x, y);
  }
  YCbCrPlanes view = flipped.view;
  for (int i = 0; i < 3; ++i) {
    view.data[i] += 7 * view.stride[i];
    view.stride[i] = -view.stride[i];
  }
  EXPECT_EQ(Convert(view, region, VideoPixelFormat::kRgba), expected);
}

}  // namespace
}  // namespace brio::testing
