// Golden-image scenes drawn through the renderer on OpenGL: every blend mode, the alpha test,
// the scissor, a render target, and rotated, scaled, mirrored and wrapped sprites.
// BRIO_UPDATE_GOLDENS=1 rewrites tests/golden/*.png from this run; look at each before committing.
#include "gl_fixture.h"

namespace brio::testing {
namespace {

// Four quadrants: red, green / blue, half-transparent yellow: shows any turn or mirror.
constexpr const char* kQuadrants =
    "-size 32x32 xc:none -fill red -draw 'rectangle 0,0 15,15' -fill lime -draw 'rectangle 16,0 31,15' "
    "-fill blue -draw 'rectangle 0,16 15,31' -fill 'rgba(255,255,0,0.5)' -draw 'rectangle 16,16 31,31'";
// An orange disc whose alpha falls from the centre outwards.
constexpr const char* kSoftDisc = "-size 32x32 radial-gradient:'rgba(255,128,0,1)-rgba(255,128,0,0)'";
constexpr const char* kBackdrop = "-size 32x32 gradient:'#3060a0-#a06030'";
constexpr const char* kChecker = "-size 32x32 pattern:checkerboard";

class GLGoldenTest : public GLRenderFixture {
 protected:
  void DrawFullScreen(Texture* texture) {
    renderer().DrawImage(texture, nullptr, ImageQuad{.width = kScreenSize, .height = kScreenSize});
  }
};

// Top row opaque, bottom row at half alpha: modes 0 (opaque), 1 (alpha), 2 (additive with alpha),
// 3 (additive), 4 (maximum), and destination-colour × zero (a multiply) through SetBlendFunc.
TEST_F(GLGoldenTest, BlendModes) {
  Texture* backdrop = MakeImageTexture(kBackdrop);
  Texture* disc = MakeImageTexture(kSoftDisc);
  BeginFrame();
  DrawFullScreen(backdrop);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 6; ++column) {
      renderer().SetBlendMode(column < 5 ? column : 1);  // the maximum would ignore the factors
      if (column == 5) renderer().SetBlendFunc(9, 1);
      float x = 2 + column * 21, y = 24 + row * 48;
      renderer().DrawImage(disc, nullptr,
                           ImageQuad{.x = x, .y = y, .width = 20, .height = 32, .alpha = row ? 0.5f : 1.0f});
    }
  ExpectMatchesGolden(ReadScreen(), "gl_blend_modes");
}

// The soft disc over a checkerboard: no test, alpha > 128, alpha < 128, alpha >= 220.
TEST_F(GLGoldenTest, AlphaTest) {
  Texture* checker = MakeImageTexture(kChecker);
  Texture* disc = MakeImageTexture(kSoftDisc);
  BeginFrame();
  DrawFullScreen(checker);
  struct Cell {
    int function, reference;
  };
  const Cell cells[] = {{7, 0}, {4, 128}, {1, 128}, {6, 220}};
  for (int i = 0; i < 4; ++i) {
    renderer().SetAlphaTest(cells[i].function, cells[i].reference);
    renderer().DrawImage(
        disc, nullptr,
        ImageQuad{.x = float(i % 2 * 64 + 4), .y = float(i / 2 * 64 + 4), .width = 56, .height = 56});
  }
  renderer().SetAlphaTest(7, 0);
  ExpectMatchesGolden(ReadScreen(), "gl_alpha_test");
}

// A full-screen sprite cut to the scissor rectangle (16, 24, 64 × 48); after DisableScissor a
// sprite in the bottom-right corner draws whole.
TEST_F(GLGoldenTest, Scissor) {
  Texture* quadrants = MakeImageTexture(kQuadrants);
  BeginFrame();
  renderer().SetScissor(16, 24, 64, 48);
  DrawFullScreen(quadrants);
  renderer().DisableScissor();
  renderer().DrawImage(quadrants, nullptr, ImageQuad{.x = 96, .y = 96, .width = 32, .height = 32});
  ExpectMatchesGolden(ReadScreen(), "gl_scissor");
}

// A 64×64 target cleared to half-transparent teal, with the quadrants and a white line drawn into
// it; shown alpha-blended top-left, opaque bottom-right and scaled up top-right. Rows must come
// out upright in all three.
TEST_F(GLGoldenTest, RenderTarget) {
  Texture* backdrop = MakeImageTexture(kBackdrop);
  Texture* quadrants = MakeImageTexture(kQuadrants);
  Texture* target = MakeRenderTarget(64, 64);
  BeginFrame();
  ASSERT_TRUE(renderer().BeginRenderToTexture(*target, 0x80008080));
  renderer().DrawImage(quadrants, nullptr, ImageQuad{.x = 4, .y = 4, .width = 32, .height = 32});
  const float line[] = {40.5f, 8.5f, 60.5f, 8.5f, 60.5f, 56.5f};
  renderer().DrawPolyline(line, 3, 0xFFFFFFFF);
  renderer().EndRenderToTexture();
  DrawFullScreen(backdrop);
  renderer().DrawImage(target, nullptr, ImageQuad{.width = 64, .height = 64});
  renderer().DrawImage(target, nullptr,
                       ImageQuad{.x = 64, .width = 64, .height = 64, .u_right = 0.5f, .v_bottom = 0.5f});
  renderer().SetBlendMode(0);
  renderer().DrawImage(target, nullptr, ImageQuad{.x = 64, .y = 64, .width = 64, .height = 64});
  ExpectMatchesGolden(ReadScreen(), "gl_render_target");
}

// Rotated by 30 degrees and scaled 1.5 about its centre; mirrored in x; tiled twice each way
// (texture coordinates past 1 wrap); tinted green at 60% alpha and turned upside down.
TEST_F(GLGoldenTest, RotatedScaledMirroredAndWrappedSprites) {
  Texture* quadrants = MakeImageTexture(kQuadrants);
  BeginFrame();
  renderer().DrawImage(quadrants, nullptr,
                       ImageQuad{.x = 32,
                                 .y = 32,
                                 .width = 32,
                                 .height = 32,
                                 .angle = 30,
                                 .scale_x = 1.5f,
                                 .scale_y = 1.5f,
                                 .pivot_x = 16,
                                 .pivot_y = 16});
  renderer().DrawImage(
      quadrants, nullptr,
      ImageQuad{.x = 96, .y = 32, .width = 32, .height = 32, .scale_x = -1, .pivot_x = 16, .pivot_y = 16});
  renderer().DrawImage(quadrants, nullptr,
                       ImageQuad{.x = 8, .y = 72, .width = 48, .height = 48, .u_right = 2, .v_bottom = 2});
  const float green[3] = {0.2f, 1, 0.2f};
  renderer().DrawImage(
      quadrants, green,
      ImageQuad{.x = 72, .y = 72, .width = 48, .height = 48, .alpha = 0.6f, .scale_y = -1, .pivot_y = 24});
  ExpectMatchesGolden(ReadScreen(), "gl_transformed_sprites");
}

}  // namespace
}  // namespace brio::testing
