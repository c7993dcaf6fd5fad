// Surface operations: creation and borrowing, copies, sub-rectangles, alpha transfer, strided
// fills, rotations, and the painting operations.
#include <gtest/gtest.h>

#include "render/surface.h"

namespace brio {
namespace {

// Pixel bytes R, G, B, A as one value 0xRRGGBBAA, for readable expectations.
uint32_t Rgba(const Surface& s, int x, int y) {
  const uint8_t* p = s.PixelBytes(x, y);
  return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// A w × h surface whose pixel (x, y) holds R = x, G = y, B = 10 x + y, A = 200.
Surface Numbered(int w, int h) {
  Surface s;
  s.Create(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s.PixelBytes(x, y);
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(10 * x + y), p[3] = 200;
    }
  return s;
}

TEST(SurfaceTest, CreateZeroFillsAndANonPositiveSizeIsEmpty) {
  Surface s = Numbered(3, 2);
  s.Create(3, 2, true);
  EXPECT_EQ(Rgba(s, 2, 1), 0u);
  EXPECT_TRUE(s.has_alpha());
  s.Create(0, 5, true);
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.width(), 0);
  EXPECT_FALSE(s.has_alpha());
}

TEST(SurfaceTest, AlphaMapBecomesWhiteWithThatAlpha) {
  const uint8_t alpha[2] = {0, 77};
  Surface s;
  s.CreateFromAlphaMap(2, 1, alpha);
  EXPECT_EQ(Rgba(s, 0, 0), 0xFFFFFF00u);
  EXPECT_EQ(Rgba(s, 1, 0), 0xFFFFFF4Du);
}

TEST(SurfaceTest, BorrowUsesAndGrowsTheSharedBuffer) {
  std::vector<uint32_t> shared(2);
  Surface s;
  s.Borrow(4, 4, &shared);
  EXPECT_EQ(shared.size(), 16u);
  EXPECT_EQ(s.pixels(), shared.data());
  EXPECT_FALSE(s.owns_pixels());
  EXPECT_TRUE(s.has_alpha());
}

TEST(SurfaceTest, ResizedCopyKeepsTheOverlappingTopLeft) {
  Surface s = Numbered(3, 3);
  std::unique_ptr<Surface> copy = s.ResizedCopy(5, 2);
  EXPECT_EQ(copy->width(), 5);
  EXPECT_EQ(Rgba(*copy, 2, 1), Rgba(s, 2, 1));
  EXPECT_EQ(Rgba(*copy, 3, 1), 0u);
}

TEST(SurfaceTest, SubSurfaceIsClampedAndNullWhenOutside) {
  Surface s = Numbered(4, 4);
  std::unique_ptr<Surface> part = s.SubSurface({2, 1, 10, 2});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->width(), 2);
  EXPECT_EQ(part->height(), 2);
  EXPECT_EQ(Rgba(*part, 0, 0), Rgba(s, 2, 1));
  EXPECT_FALSE(s.SubSurface({4, 0, 3, 3}));
  EXPECT_FALSE(s.SubSurface({-5, 0, 5, 3}));
}

TEST(SurfaceTest, CopyAlphaFromTakesTheOthersThirdByteOverTheOverlap) {
  Surface s = Numbered(3, 1), other = Numbered(2, 1);
  EXPECT_TRUE(s.CopyAlphaFrom(other));
  EXPECT_EQ(s.PixelBytes(1, 0)[3], 10);
  EXPECT_EQ(s.PixelBytes(2, 0)[3], 200);  // outside the other surface
}

TEST(SurfaceTest, FillFromRowsCopiesOnlyTheGivenBytesPerPixel) {
  Surface s;
  s.Create(2, 2, false);
  s.FillRect(0, 0, 2, 2, 0x11000000);
  const uint8_t rows[] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12};  // stride 8 bytes
  s.FillFromRows(rows, 8, 3);
  EXPECT_EQ(Rgba(s, 1, 0), 0x04050611u);
  EXPECT_EQ(Rgba(s, 0, 1), 0x07080911u);
}

TEST(SurfaceTest, RotationsExchangeWidthAndHeight) {
  Surface s = Numbered(3, 2);
  s.RotateClockwise();
  ASSERT_EQ(s.width(), 2);
  ASSERT_EQ(s.height(), 3);
  EXPECT_EQ(s.PixelBytes(1, 0)[0], 0);  // old top-left is now top-right
  EXPECT_EQ(s.PixelBytes(1, 0)[1], 0);
  EXPECT_EQ(s.PixelBytes(0, 0)[1], 1);  // old bottom-left is now top-left
  s.RotateCounterClockwise();
  EXPECT_EQ(Rgba(s, 2, 1), Rgba(Numbered(3, 2), 2, 1));
}

TEST(SurfaceTest, FillTintAndGradientWriteColourBytes) {
  Surface s = Numbered(2, 4);
  s.FillRect(-1, -1, 2, 2, 0x80102030);
  EXPECT_EQ(Rgba(s, 0, 0), 0x10203080u);
  EXPECT_EQ(Rgba(s, 1, 1), Rgba(Numbered(2, 4), 1, 1));
  s.Tint(0x00FF0000);
  EXPECT_EQ(Rgba(s, 1, 1), 0xFF0000C8u);  // alpha kept
  s.Gradient(0xFF000000, 0xFF0000FF);
  EXPECT_EQ(s.PixelBytes(0, 0)[2], 0);
  EXPECT_EQ(s.PixelBytes(0, 2)[2], 127);
}

TEST(SurfaceTest, BlendOverCompositesWithOpacityAndClips) {
  Surface base;
  base.Create(2, 1, true);
  base.FillRect(0, 0, 2, 1, 0xFF0000FF);  // opaque blue
  Surface top;
  top.Create(1, 1, true);
  top.FillRect(0, 0, 1, 1, 0xFFFF0000);  // opaque red
  base.BlendOver(top, 1, 0, 0.5f);
  base.BlendOver(top, 5, 5, 1.0f);  // entirely outside
  EXPECT_EQ(Rgba(base, 0, 0), 0x0000FFFFu);
  EXPECT_EQ(Rgba(base, 1, 0), 0x7F007FFFu);
}

TEST(SurfaceTest, SmearSpreadsAndMarksAlpha) {
  Surface s;
  s.Create(5, 1, false);
  s.FillRect(2, 0, 1, 1, 0xFFFFFFFF);
  s.Smear(1, 0, 1, 1.0f);
  EXPECT_TRUE(s.has_alpha());
  EXPECT_GT(s.PixelBytes(1, 0)[3], 0);
  EXPECT_GT(s.PixelBytes(2, 0)[3], s.PixelBytes(1, 0)[3]);
  EXPECT_EQ(s.PixelBytes(0, 0)[3], 0);
}

TEST(SurfaceTest, DrawLineCoversItsPixelsAndIgnoresFarAwayLines) {
  Surface s;
  s.Create(8, 8, true);
  s.DrawLine(0, 3, 7, 3, 0xFFFFFFFF);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(s.PixelBytes(x, 3)[3], 255) << x;
  EXPECT_EQ(s.PixelBytes(3, 5)[3], 0);
  s.DrawLine(-1e30f, 0, 1e30f, 1e30f, 0xFFFFFFFF);
  s.DrawLine(0, 0, 0, 0, 0xFFFFFFFF);
}

TEST(SurfaceTest, StrokeContoursOutlinesEachClosedContour) {
  Surface s;
  s.Create(12, 12, false);
  // A square through the centres of pixels 2 and 9, stroked 2 pixels wide.
  s.StrokeContours({{{2.5f, 2.5f}, {9.5f, 2.5f}, {9.5f, 9.5f}, {2.5f, 9.5f}}}, 2.0f);
  EXPECT_TRUE(s.has_alpha());
  EXPECT_EQ(s.PixelBytes(5, 2)[3], 255);  // on the top edge
  EXPECT_EQ(s.PixelBytes(2, 6)[3], 255);  // on the closing left edge
  EXPECT_EQ(s.PixelBytes(6, 6)[3], 0);    // inside, not filled
  EXPECT_EQ(s.PixelBytes(0, 6)[3], 0);    // outside
  EXPECT_EQ(s.PixelBytes(5, 3)[3], 127);  // the anti-aliased rim, half covered
  EXPECT_EQ(s.PixelBytes(5, 4)[3], 0);
  EXPECT_EQ(s.PixelBytes(5, 2)[0], 255);
  s.StrokeContours({{{-1e30f, 0}, {1e30f, 5}}, {}}, 1.0f);  // far away and empty contours do nothing harmful
}

}  // namespace
}  // namespace brio
