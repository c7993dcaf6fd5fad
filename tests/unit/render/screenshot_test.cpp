// Screenshots and the BMP writer: the design-area rectangle, the numbered files in the writable
// location with exact headers and pixels, and the extension rules.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "render/surface.h"
#include "render_fixture.h"

namespace brio::testing {
namespace {

uint32_t ReadLittleEndian(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + i]);
  return value;
}

class ScreenshotTest : public RenderFixture {};

TEST_F(ScreenshotTest, WithoutCorrectionTheRectangleIsTheDesignAreaEvenOnALargerBackBuffer) {
  MakeRenderer(BackendKind::kOpenGL, 1280, 1024);
  renderer().SetDesignSize(1024, 768);
  renderer().UpdateScreenGeometry();
  BackBufferRect rect = renderer().ScreenshotRect();
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 1024);
  EXPECT_EQ(rect.bottom, 768);
}

TEST_F(ScreenshotTest, WithCorrectionTheRectangleIsTheFittedDesignArea) {
  MakeRenderer(BackendKind::kOpenGL, 1280, 720);
  renderer().SetDesignSize(1024, 768);
  renderer().SetAspectRatioCorrection(true);
  renderer().UpdateScreenGeometry();
  BackBufferRect rect = renderer().ScreenshotRect();
  EXPECT_EQ(rect.left, 160);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 1120);
  EXPECT_EQ(rect.bottom, 720);
}

TEST_F(ScreenshotTest, ScreenshotsAreNumberedBmpFilesOfTheReadBackPixels) {
  renderer().SetDesignSize(4, 3);
  renderer().UpdateScreenGeometry();
  renderer().TakeScreenshot();
  renderer().TakeScreenshot();
  EXPECT_TRUE(reports->Contains(
      "TakeScreenshot: \"screenshots/screen000.bmp\", srcRect={0, 0, 4, 3}, destSize={4, 3}"));
  EXPECT_TRUE(std::filesystem::exists(WritablePath("screenshots/screen001.bmp")));
  std::string bmp = ReadFile(WritablePath("screenshots/screen000.bmp"));
  ASSERT_EQ(bmp.size(), 54u + 4 * 3 * 4);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  const std::pair<size_t, uint32_t> fields[] = {{2, 102}, {10, 54}, {14, 40}, {18, 4},
                                                {22, 3},  {30, 0},  {34, 48}};
  for (const auto& [offset, value] : fields) EXPECT_EQ(ReadLittleEndian(bmp, offset, 4), value) << offset;
  EXPECT_EQ(ReadLittleEndian(bmp, 26, 2), 1u);
  EXPECT_EQ(ReadLittleEndian(bmp, 28, 2), 32u);
  // Pixel (x 2, row 1) as the back end gave it (B = x, G = row, R = 0x7F), alpha forced to 255.
  size_t pixel = 54 + (1 * 4 + 2) * 4;
  EXPECT_EQ(uint8_t(bmp[pixel]), 2);
  EXPECT_EQ(uint8_t(bmp[pixel + 1]), 1);
  EXPECT_EQ(uint8_t(bmp[pixel + 2]), 0x7F);
  EXPECT_EQ(uint8_t(bmp[pixel + 3]), 255);
}

TEST_F(ScreenshotTest, AFailedReadBackWritesNothing) {
  backend->fail_read_back = true;
  renderer().TakeScreenshot();
  EXPECT_FALSE(std::filesystem::exists(WritablePath("screenshots/screen000.bmp")));
}

TEST_F(ScreenshotTest, ScreenshotsDrawTheBatchFirst) {
  Texture texture = MakeTexture(5);
  renderer().DrawImage(&texture, nullptr, {.width = 1, .height = 1});
  renderer().TakeScreenshot();
  EXPECT_EQ(backend->calls.at(2), "DrawIndexed(4, 6)");
  EXPECT_EQ(backend->calls.at(3), "ReadBackBuffer(0, 0, 1024, 768)");
}

TEST_F(ScreenshotTest, SaveSurfaceAsBmpAcceptsBmpInAnyCaseAndAppendsTheExtensionWhenMissing) {
  Surface surface;
  surface.Create(2, 2, true);
  SaveSurfaceAsBMP(surface, "shots/a.BMP");
  SaveSurfaceAsBMP(surface, "shots.v2/b");
  EXPECT_TRUE(std::filesystem::exists(WritablePath("shots/a.BMP")));
  EXPECT_TRUE(std::filesystem::exists(WritablePath("shots.v2/b.bmp")));
  EXPECT_EQ(ReadFile(WritablePath("shots.v2/b.bmp")).size(), 54u + 16);
}

TEST_F(ScreenshotTest, SaveSurfaceAsBmpRefusesAnotherExtension) {
  Surface surface;
  surface.Create(2, 2, true);
  EXPECT_THROW(SaveSurfaceAsBMP(surface, "shots/a.png"), ErrorException);
  EXPECT_TRUE(reports->Contains("WARNING: SaveSurfaceAsBMP(shots/a.png) - wrong file extension!"));
  EXPECT_FALSE(std::filesystem::exists(WritablePath("shots/a.png")));
}

TEST_F(ScreenshotTest, AFileThatCannotBeOpenedIsFatal) {
  std::filesystem::create_directories(WritablePath("taken.bmp"));  // a directory in the way
  Surface surface;
  surface.Create(1, 1, true);
  EXPECT_THROW(SaveSurfaceAsBMP(surface, "taken.bmp"), ErrorException);
  EXPECT_TRUE(reports->Contains("SaveSurfaceAsBMP: taken.bmp - can't open the file for writing"));
}

}  // namespace
}  // namespace brio::testing
