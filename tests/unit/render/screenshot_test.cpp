// Screenshots and the BMP writer: the design-area rectangle, the numbered files in the writable
// location with exact headers and pixels, numbering after earlier runs, the extension rules, and
// write failures that are warnings.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "render/surface.h"
#include "render_fixture.h"
#include "storage/storage.h"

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

// A run's screenshots follow those of the runs before it: after the highest number among the
// "screen<digits>.bmp" files already there, three digits as long as they suffice.
TEST_F(ScreenshotTest, NumberingGoesOnAfterTheHighestScreenshotAlreadyThere) {
  struct Case {
    std::vector<std::string> present;
    const char* next;
  };
  const Case cases[] = {
      {{}, "screen000.bmp"},
      {{"screen000.bmp", "screen003.bmp", "screen001.bmp"}, "screen004.bmp"},
      {{"screen41.bmp", "screenshot.bmp", "screen007.png", "screen12x.bmp", "screen.bmp"}, "screen042.bmp"},
      {{"screen998.bmp", "screen999.bmp"}, "screen1000.bmp"},
      {{"screen1234.bmp", "screen050.bmp"}, "screen1235.bmp"},
  };
  renderer().SetDesignSize(2, 2);
  renderer().UpdateScreenGeometry();
  for (const Case& c : cases) {
    std::filesystem::remove_all(WritablePath("screenshots"));
    std::filesystem::create_directories(WritablePath("screenshots"));
    for (const std::string& name : c.present) temp.WriteFile("user/screenshots/" + name, "kept");
    renderer().TakeScreenshot();
    EXPECT_EQ(ReadFile(WritablePath("screenshots/") + c.next).size(), 54u + 16) << c.next;
    for (const std::string& name : c.present)
      EXPECT_EQ(ReadFile(WritablePath("screenshots/" + name)), "kept");
  }
}

// A player's key must not end the game: without a writable directory there is no screenshot and
// a warning says why.
TEST_F(ScreenshotTest, WithoutAWritableDirectoryAScreenshotIsAWarning) {
  ShutdownStorage();
  InitStorage();
  GetStorage().AddDirectoryStorage(temp / "data");
  renderer().TakeScreenshot();
  EXPECT_TRUE(reports->Contains("WARNING AT render LINE "));
  EXPECT_TRUE(reports->Contains("TakeScreenshot: there is no writable directory to save screenshots in"));
  EXPECT_FALSE(reports->Contains("TakeScreenshot: \""));
  EXPECT_EQ(backend->CallsStartingWith("ReadBackBuffer").size(), 0u);
}

TEST_F(ScreenshotTest, AFileThatCannotBeOpenedIsAWarning) {
  std::filesystem::create_directories(WritablePath("taken.bmp"));  // a directory in the way
  Surface surface;
  surface.Create(1, 1, true);
  EXPECT_FALSE(SaveSurfaceAsBMP(surface, "taken.bmp"));
  EXPECT_TRUE(reports->Contains("WARNING AT render LINE "));
  EXPECT_TRUE(reports->Contains("SaveSurfaceAsBMP: taken.bmp - can't open the file for writing"));
}

// A file that cannot be written whole (here: over the process's file-size limit, as on a full
// disk) is a warning, and no half picture is left behind.
TEST_F(ScreenshotTest, AShortWriteIsAWarningAndLeavesNoFile) {
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*saved_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Surface surface;
  surface.Create(16, 16, true);
  bool saved_whole = SaveSurfaceAsBMP(surface, "shots/big.bmp");
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_handler);
  EXPECT_FALSE(saved_whole);
  EXPECT_TRUE(reports->Contains("SaveSurfaceAsBMP: shots/big.bmp - not whole data saved"));
  EXPECT_FALSE(std::filesystem::exists(WritablePath("shots/big.bmp")));
}

}  // namespace
}  // namespace brio::testing
