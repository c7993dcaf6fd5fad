// Image decoding through storage with real files made by ImageMagick: the channel rules per
// format, and the warnings for undecodable, truncated, progressive, grey+alpha and huge images.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/image_loader.h"
#include "render/surface.h"
#include "render_fixture.h"

namespace brio::testing {
namespace {

// Runs the image decoder on files made by ImageMagick and on headers built byte by byte, then
// checks the pixels and the reported warnings. Tests with files go through LoadImage or
// Surface::Load, while Decode hands bytes straight to STBParser. A refused image has to leave
// `pixels` empty and put a line in `reports`, whereas a missing file leaves the surface empty and
// reports nothing.
constexpr const char* kUndecodable =
    "Problems loading image.\nIf this is a progressive JPEG, then they're not supported.";
constexpr const char* kInvalid = "Invalid image - must be 8 bit, 24 bit or 24 bit + alpha.";

class ImageLoaderTest : public RenderFixture {
 protected:
  // Parse's result is dropped here, so callers judge success by the pixels and the reports.
  DecodedImage Decode(const std::string& bytes) {
    DecodedImage image;
    STBParser().Parse(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()), &image);
    return image;
  }
};

// One generated image of a single colour, with the bytes expected for each of its pixels in R, G,
// B, A order.
struct FormatCase {
  const char* file;
  const char* arguments;
  bool has_alpha;
  uint8_t rgba[4];
  int tolerance;  // JPEG is lossy
};

TEST_F(ImageLoaderTest, EachFormatDecodesToRgbaPixelsByItsChannelCount) {
  // An opacity of 0.4 becomes 0.4 * 255 = 102. The single grey channel is copied into all four
  // bytes, alpha included, yet `has_alpha` stays false.
  const FormatCase cases[] = {
      {"rgba.png", "-size 4x3 xc:'rgba(255,0,0,0.4)' -define png:color-type=6", true, {255, 0, 0, 102}, 1},
      {"rgb.png", "-size 4x3 xc:'rgb(10,20,30)' -define png:color-type=2", false, {10, 20, 30, 255}, 0},
      {"rgb.jpg", "-size 4x3 xc:'rgb(10,20,30)' -quality 100", false, {10, 20, 30, 255}, 3},
      {"rgb.bmp", "-size 4x3 xc:'rgb(10,20,30)' -alpha off -type TrueColor", false, {10, 20, 30, 255}, 0},
      {"rgb.tga", "-size 4x3 xc:'rgb(10,20,30)' -alpha off", false, {10, 20, 30, 255}, 0},
      {"grey.png",
       "-size 4x3 xc:'gray(100)' -define png:color-type=0 -define png:bit-depth=8",
       false,
       {100, 100, 100, 100},
       0},
  };
  for (const FormatCase& c : cases) {
    MakeImage(c.file, c.arguments);
    DecodedImage image;
    ASSERT_TRUE(LoadImage(c.file, &image)) << c.file;
    EXPECT_EQ(image.width, 4) << c.file;
    EXPECT_EQ(image.height, 3) << c.file;
    EXPECT_EQ(image.has_alpha, c.has_alpha) << c.file;
    // In a 4-pixel-wide image index 5 is the second pixel of the second row, so the check also
    // reads beyond the first row.
    const uint8_t* pixel = reinterpret_cast<const uint8_t*>(&image.pixels[5]);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(pixel[i], c.rgba[i], c.tolerance) << c.file << " byte " << i;
  }
  EXPECT_TRUE(reports->lines.empty()) << reports->Log();
}

TEST_F(ImageLoaderTest, PathsAreNormalisedAndMissingFilesGiveAnEmptyImageSilently) {
  MakeImage("gfx/a.png", "-size 2x2 xc:white");
  Surface surface;
  surface.Load(" gfx\\a.png ");
  EXPECT_EQ(surface.width(), 2);
  // The surface still holds the 2 x 2 image, so this also shows that a failed load clears the
  // earlier contents.
  surface.Load("gfx/missing.png");
  EXPECT_TRUE(surface.empty());
  EXPECT_TRUE(reports->lines.empty());
}

struct BadImageCase {
  const char* name;
  const char* make;  // shell command run in the data directory
  const char* warning;
};

TEST_F(ImageLoaderTest, BadImagesAreRefusedWithAWarning) {
  const BadImageCase cases[] = {
      {"grey_alpha.png",
       "/usr/bin/convert -size 8x8 xc:'graya(50%,0.5)' -define png:color-type=4 grey_alpha.png", kInvalid},
      {"progressive.jpg", "/usr/bin/convert -size 64x64 gradient:red-blue -interlace Plane progressive.jpg",
       kUndecodable},
      {"truncated.png",
       "/usr/bin/convert -size 64x64 plasma:fractal -seed 3 full.png && head -c 300 full.png > truncated.png",
       kUndecodable},
      {"truncated.jpg",
       "/usr/bin/convert -size 64x64 gradient:red-blue full.jpg && head -c 200 full.jpg > truncated.jpg",
       kUndecodable},
      {"text.png", "echo 'not an image at all' > text.png", kUndecodable},
      {"empty.png", ": > empty.png", kUndecodable},
  };
  for (const BadImageCase& c : cases) {
    // The commands use bare file names, so they have to run inside the data directory where
    // LoadImage will look for them.
    std::string command = "cd '" + DataPath("") + "' && " + c.make;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Cleared for each case, or a warning left by an earlier one could satisfy the check below.
    reports->lines.clear();
    DecodedImage image;
    EXPECT_FALSE(LoadImage(c.name, &image)) << c.name;
    EXPECT_TRUE(image.pixels.empty()) << c.name;
    EXPECT_TRUE(reports->Contains(c.warning)) << c.name << ": " << reports->Log();
  }
}

// A PNG signature and an IHDR chunk (CRC left zero) of the given size, and nothing else.
std::string PngHeader(uint32_t width, uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // PNG stores its integers with the most significant byte first.
  auto put32 = [&png](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(char(v >> shift));
  };
  // The length counts the chunk's data only: 4 bytes of width, 4 of height and the 5 that follow.
  put32(13);
  png += "IHDR";
  put32(width);
  put32(height);
  // The explicit length is needed because the bytes contain zeros: a plain C string would end
  // after the first two.
  png += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
  put32(0);
  return png;
}

TEST_F(ImageLoaderTest, ImagesLargerThanATextureAreRefusedBeforeDecoding) {
  struct HugeCase {
    uint32_t width, height;
    const char* warning;
  };
  // The long side is the width in one case and the height in another, so each is checked on its
  // own; 8193 is just one above the limit. The headers carry no pixel data, so the size warning
  // has to come from the header alone.
  const HugeCase cases[] = {
      {9000, 1, "Image of 9000 x 1 pixels is too large: the largest side a texture takes is 8192."},
      {1, 8193, "Image of 1 x 8193 pixels is too large: the largest side a texture takes is 8192."},
      {100000, 100000, kUndecodable},  // stb_image itself refuses a header this large
  };
  for (const HugeCase& c : cases) {
    reports->lines.clear();
    DecodedImage image = Decode(PngHeader(c.width, c.height));
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_TRUE(reports->Contains(c.warning)) << reports->Log();
  }
}

TEST_F(ImageLoaderTest, ACraftedBmpWithHugeDimensionsIsRefused) {
  MakeImage("small.bmp", "-size 2x2 xc:white -alpha off -type TrueColor");
  std::string bmp = ReadFile(DataPath("small.bmp"));
  ASSERT_GT(bmp.size(), 26u);
  // The width is a little-endian 32-bit field at byte 18 of a BMP, so the loop writes FF FF FF 7F,
  // the largest positive value. The size check above keeps these writes inside the file.
  for (int i = 0; i < 4; ++i) bmp[18 + i] = char(0x7FFFFFFF >> (8 * i));  // width
  DecodedImage image = Decode(bmp);
  EXPECT_TRUE(image.pixels.empty());
  // Only the presence of a report is checked, not its wording.
  EXPECT_FALSE(reports->lines.empty());
}

TEST_F(ImageLoaderTest, APngHeaderWithoutPixelDataIsUndecodable) {
  // 16 x 16 is well within the size limit, so the refusal comes from the absent pixel data.
  DecodedImage image = Decode(PngHeader(16, 16));
  EXPECT_TRUE(image.pixels.empty());
  EXPECT_TRUE(reports->Contains(kUndecodable));
}

}  // namespace
}  // namespace brio::testing
