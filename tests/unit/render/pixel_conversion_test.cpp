// Texel-layout conversions (bit packing and byte orders) and the 16-bit error-diffusion dither
// (quantisation, error spread, a pattern on flat grey).
#include <gtest/gtest.h>

#include <set>

#include "render/pixel_conversion.h"
#include "render/surface.h"

namespace brio {
namespace {

Surface Flat(int w, int h, uint32_t colour) {
  Surface s;
  s.Create(w, h, true);
  s.FillRect(0, 0, w, h, colour);
  return s;
}

uint16_t Word(const std::vector<uint8_t>& out, size_t index) {
  return uint16_t(out[2 * index] | out[2 * index + 1] << 8);
}

struct ConversionCase {
  PixelConversion conversion;
  uint32_t colour;  // 0xAARRGGBB
  uint16_t expected;
};

TEST(PixelConversionTest, SixteenBitLayoutsKeepTheTopBitsOfEachChannel) {
  // clang-format off
  const ConversionCase cases[] = {
      {PixelConversion::kRgb565, 0xFFFFFFFF, 0xFFFF},   {PixelConversion::kRgba4444, 0xFFFFFFFF, 0xFFFF},
      {PixelConversion::kRgb565, 0xFFF80000, 0xF800},   {PixelConversion::kRgb565D3d, 0xFF00FC00, 0x07E0},
      {PixelConversion::kRgba4444, 0x80F01020, 0xF128}, {PixelConversion::kArgb4444, 0x80F01020, 0x8F12},
  };
  // clang-format on
  for (const ConversionCase& c : cases) {
    std::vector<uint8_t> out;
    ConvertPixels(Flat(1, 1, c.colour), c.conversion, &out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(Word(out, 0), c.expected) << int(c.conversion) << " " << std::hex << c.colour;
  }
}

TEST(PixelConversionTest, ByteLayoutsReorderTheChannels) {
  std::vector<uint8_t> out;
  ConvertPixels(Flat(1, 1, 0x40102030), PixelConversion::kRgb24, &out);
  EXPECT_EQ(out, (std::vector<uint8_t>{0x10, 0x20, 0x30}));
  ConvertPixels(Flat(1, 1, 0x40102030), PixelConversion::kBgra32, &out);
  EXPECT_EQ(out, (std::vector<uint8_t>{0x30, 0x20, 0x10, 0x40}));
}

TEST(PixelConversionTest, DitheringTurnsAFlatMidGreyIntoAPattern) {
  Surface grey = Flat(8, 8, 0xFF868686);
  std::vector<uint8_t> plain, dithered;
  ConvertPixels(grey, PixelConversion::kRgb565, &plain);
  SetDithering16Bit(true);
  ConvertPixels(grey, PixelConversion::kRgb565, &dithered);
  SetDithering16Bit(false);
  std::set<uint16_t> plain_values, dithered_values;
  for (size_t i = 0; i < 64; ++i) {
    plain_values.insert(Word(plain, i));
    dithered_values.insert(Word(dithered, i));
  }
  EXPECT_EQ(plain_values.size(), 1u);
  EXPECT_GT(dithered_values.size(), 1u);
  EXPECT_EQ(grey.PixelBytes(0, 0)[0], 0x86);  // the dither works on a copy
}

TEST(PixelConversionTest, DitherQuantisesAndDiffusesTheError) {
  // One channel of 5 bits: 103 rounds to level 13 of 31, widened to 107 (0b01101'011); the error
  // −4 gives the right neighbour −2, and 101 rounds to level 12, 99. Without the diffusion it
  // would be 107 too.
  uint8_t pixels[2 * 2 * 4] = {};
  for (int i = 0; i < 4; ++i) pixels[i * 4] = 103;
  const int depths[4] = {5, -1, -1, -1};
  DitherPixels(pixels, 2, 2, depths);
  EXPECT_EQ(pixels[0], 107);
  EXPECT_EQ(pixels[4], 99);
  EXPECT_EQ(pixels[1], 0);  // channels of depth −1 are left alone
}

// Dithered 16-bit texels keep black and full white (and full opacity) exactly, and a flat colour
// keeps its brightness on average: the levels are rounded, not truncated.
TEST(PixelConversionTest, DitheredTexelsKeepTheEndsAndTheAverage) {
  struct Case {
    PixelConversion conversion;
    int bits[4];   // per channel R, G, B, A in the word's order of significance below
    int shift[4];  // where each channel's bits lie in the word; −1: not stored
  };
  const Case cases[] = {
      {PixelConversion::kRgba4444, {4, 4, 4, 4}, {12, 8, 4, 0}},
      {PixelConversion::kArgb4444, {4, 4, 4, 4}, {8, 4, 0, 12}},
      {PixelConversion::kRgb565, {5, 6, 5, 0}, {11, 5, 0, -1}},
  };
  SetDithering16Bit(true);
  for (const Case& c : cases) {
    for (uint32_t colour : {0xFFFFFFFFu, 0x00000000u, 0xFF000000u, 0x00FFFFFFu, 0xFF808080u}) {
      std::vector<uint8_t> out;
      ConvertPixels(Flat(16, 16, colour), c.conversion, &out);
      const int source[4] = {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF),
                             int(colour >> 24)};
      for (int channel = 0; channel < 4; ++channel) {
        if (c.shift[channel] < 0) continue;
        int levels = (1 << c.bits[channel]) - 1;
        double sum = 0;
        for (size_t i = 0; i < 256; ++i) sum += (Word(out, i) >> c.shift[channel]) & levels;
        double average = sum / 256 * 255 / levels;
        SCOPED_TRACE(::testing::Message()
                     << int(c.conversion) << " " << std::hex << colour << " channel " << channel);
        if (source[channel] == 0 || source[channel] == 255)
          EXPECT_EQ(average, source[channel]);
        else
          EXPECT_NEAR(average, source[channel], 2.0);
      }
    }
  }
  SetDithering16Bit(false);
}

}  // namespace
}  // namespace brio
