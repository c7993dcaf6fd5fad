// Tests of the OpenGL back end through the real renderer: context failures, error checkpoints,
// untextured drawing and lines, texture uploads and formats, culling, depth, read-back, and the
// renderer's bound-texture cache across texture creation.
#include <GL/gl.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "platform/platform.h"
#include "platform/test/test_platform.h"
#include "render/backends/gl/gl_render_backend.h"
#include "render/pixel_conversion.h"
#include "render/surface.h"
#include "render/texture_manager.h"
#include "storage/storage.h"

namespace brio::testing {
namespace {

constexpr float kRed[3] = {1, 0, 0};
constexpr float kGreen[3] = {0, 1, 0};
constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr uint32_t kOpaqueGreen = 0xFF00FF00;
constexpr uint32_t kOpaqueBlue = 0xFF0000FF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kOrange = 0xFFFF8020;  // red and blue differ: shows their byte order

uint32_t Rgb(uint32_t colour) { return colour & 0xFFFFFF; }

Surface SolidSurface(int width, int height, uint32_t colour) {
  Surface surface;
  surface.Create(width, height, true);
  surface.FillRect(0, 0, width, height, colour);
  return surface;
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The platform's failures at each step of making the context, and the fatal error each gives.
TEST(GLRenderBackendInit, ContextFailuresAreFatalWithTheirStep) {
  struct Case {
    bool window;
    const char* message;
  };
  for (Case c : {Case{false, "OpenGL error: Can't Create A GL Device Context."},
                 Case{true, "OpenGL error: Can't Create A GL Rendering Context."}}) {
    CapturedReports reports;
    TestPlatform platform;  // its window, when made, has no GL context
    SetPlatform(&platform);
    if (c.window) {
      ASSERT_TRUE(platform.CreateMainWindow(WindowSettings{}));
    }
    GLRenderBackend backend;
    EXPECT_THROW(backend.Init(64, 64), ErrorException);
    EXPECT_TRUE(reports.Contains(std::string("ERROR AT render_gl, LINE ")));
    EXPECT_TRUE(reports.Contains(c.message)) << reports.Log();
    SetPlatform(nullptr);
  }
}

TEST_F(GLRenderFixture, OpenGLKeyOffIsLoggedOnceAndOpenGLIsUsed) {
  GetEngineConfig().opengl = false;
  StartRenderer();
  StartRenderer();
  const std::string line =
      "opengl is false, but Direct3D does not exist on linux: the OpenGL renderer is used";
  EXPECT_LE(CountOf(reports->Log(), line), 1);
  EXPECT_EQ(CountOf(reports->Log(), "Init Renderer - OpenGL"), 3);
  BeginFrame();
  renderer().DrawImage(nullptr, kRed, ImageQuad{.width = 8, .height = 8});
  EXPECT_EQ(ReadScreen().At(4, 4), kOpaqueRed);
}

TEST_F(GLRenderFixture, PendingErrorsAreLoggedAtTheDrawCheckpoints) {
  BeginFrame();
  glEnable(0xFFFF);  // not a capability: GL_INVALID_ENUM
  renderer().DrawImage(nullptr, kRed, ImageQuad{.width = 8, .height = 8});
  renderer().Flush(kFlushAllLayers);
  std::string log = reports->Log();
  EXPECT_NE(log.find("[render : "), std::string::npos) << log;
  EXPECT_NE(log.find("] GL ERROR {1280}: DIT #1\n"), std::string::npos) << log;
  EXPECT_EQ(CountOf(log, "GL ERROR"), 1);
}

TEST_F(GLRenderFixture, UntexturedQuadsAndPolylinesDrawInTheirColour) {
  BeginFrame();
  renderer().DrawImage(nullptr, kRed, ImageQuad{.x = 10, .y = 10, .width = 20, .height = 20});
  const float line[] = {0.5f, 60.5f, 100.5f, 60.5f, 100.5f, 90.5f};
  renderer().DrawPolyline(line, 3, kOrange);
  ScreenImage screen = ReadScreen();
  EXPECT_EQ(screen.At(10, 10), kOpaqueRed);
  EXPECT_EQ(screen.At(29, 29), kOpaqueRed);
  EXPECT_EQ(screen.At(30, 30), kBlack);
  EXPECT_EQ(screen.At(50, 60), kOrange);
  EXPECT_EQ(screen.At(100, 75), kOrange);
  EXPECT_EQ(screen.At(50, 62), kBlack);
}

// Draws of opaque white vertices and tinted ones, textured and not, in turn: each keeps its colour.
TEST_F(GLRenderFixture, WhiteAndTintedDrawsAlternateWithoutLeakingColour) {
  Texture* grey = MakeSurfaceTexture(SolidSurface(8, 8, 0xFF808080));
  const float kHalfWhite[3] = {0.5f, 0.5f, 0.5f};
  BeginFrame();
  renderer().DrawImage(grey, kRed, ImageQuad{.x = 0, .width = 8, .height = 8});
  renderer().Flush(kFlushAllLayers);
  renderer().DrawImage(grey, nullptr, ImageQuad{.x = 16, .width = 8, .height = 8});
  renderer().Flush(kFlushAllLayers);
  renderer().DrawImage(nullptr, nullptr, ImageQuad{.x = 32, .width = 8, .height = 8});
  renderer().Flush(kFlushAllLayers);
  renderer().DrawImage(nullptr, kHalfWhite, ImageQuad{.x = 48, .width = 8, .height = 8});
  renderer().Flush(kFlushAllLayers);
  renderer().DrawImage(grey, kGreen, ImageQuad{.x = 64, .width = 8, .height = 8});
  renderer().DrawImage(grey, nullptr, ImageQuad{.x = 64, .y = 16, .width = 8, .height = 8});
  ScreenImage screen = ReadScreen();
  EXPECT_EQ(screen.At(4, 4), 0xFF800000u);
  EXPECT_EQ(screen.At(20, 4), 0xFF808080u);
  EXPECT_EQ(screen.At(36, 4), 0xFFFFFFFFu);
  EXPECT_EQ(screen.At(52, 4), 0xFF7F7F7Fu);
  EXPECT_EQ(screen.At(68, 4), 0xFF008000u);
  EXPECT_EQ(screen.At(68, 20), 0xFF808080u);
}

// A 2×1 rectangle uploaded at (1, 2) of a 4×4 texture in each layout, drawn 1:1 blended over black.
TEST_F(GLRenderFixture, UpdateTextureUploadsEveryLayout) {
  struct Case {
    PixelLayout layout;
    std::vector<uint8_t> data;
    uint32_t left, right;  // what shows, colour × alpha
  };
  const Case cases[] = {
      {PixelLayout::kRgb, {255, 0, 0, 0, 0, 255}, 0xFF0000, 0x0000FF},
      {PixelLayout::kRgba, {255, 0, 0, 255, 0, 255, 0, 0}, 0xFF0000, 0x000000},
      {PixelLayout::kAlpha, {255, 0}, 0xFFFFFF, 0x000000},
      // Two colour pixels, then two grey pixels giving their alphas: (255+255+255)/3 and (3+0+0)/3.
      {PixelLayout::kColourPlusAlpha, {255, 0, 0, 0, 255, 0, 255, 255, 255, 3, 0, 0}, 0xFF0000, 0x000100},
  };
  for (const Case& c : cases) {
    Texture* texture = MakeRenderTarget(4, 4);  // a blank 32-bit texture with alpha
    BeginFrame();
    renderer().UpdateTexture(*texture, 1, 2, 2, 1, c.data.data(), c.layout);
    renderer().DrawImage(texture, nullptr, ImageQuad{.width = 4, .height = 4});
    ScreenImage screen = ReadScreen();
    EXPECT_EQ(Rgb(screen.At(1, 2)), c.left) << int(c.layout);
    EXPECT_EQ(Rgb(screen.At(2, 2)), c.right) << int(c.layout);
  }
  EXPECT_FALSE(reports->Contains("GL ERROR")) << reports->Log();
}

TEST_F(GLRenderFixture, SixteenBitTexelsExceptForRenderTargetsAndKept32Bit) {
  GetEngineConfig().tex_16bit = true;
  struct Case {
    bool alpha, render_target, keep_32bit;
    const char* log;
  };
  for (Case c : {Case{true, false, false, "(internal 32854 format 6408 type 32819)"},
                 Case{false, false, false, "(internal 32848 format 6407 type 33635)"},
                 Case{true, true, false, "(internal 6408 format 6408 type 5121)"},
                 Case{false, false, true, "(internal 6407 format 6407 type 5121)"}}) {
    reports->lines.clear();
    TextureHandle handle = renderer().Backend().CreateBlankTexture(
        16, 8, {.alpha = c.alpha, .render_target = c.render_target, .keep_32bit = c.keep_32bit});
    EXPECT_EQ(reports->Log(), std::string("GL_CreateBlankTexture: 16 x 8 ") + c.log + "\n");
    renderer().Backend().ReleaseTexture(handle);
  }
  // Texels from a surface take 4 bits per channel with alpha.
  Texture* texture = MakeSurfaceTexture(SolidSurface(8, 8, 0xFF2080F0));
  BeginFrame();
  renderer().SetBlendMode(0);
  renderer().DrawImage(texture, nullptr, ImageQuad{.width = 8, .height = 8});
  EXPECT_EQ(Rgb(ReadScreen().At(4, 4)), 0x2288FFu);
}

// Dithered 16-bit textures: opaque white stays opaque white over a red backdrop (nothing shows
// through, nothing is darkened) and a flat grey keeps its brightness on average, with both texel
// formats; the dither still makes a pattern of the grey.
TEST_F(GLRenderFixture, DitheredSixteenBitTexturesKeepWhiteOpaqueAndGreyAsBright) {
  GetEngineConfig().tex_16bit = true;
  SetDithering16Bit(true);
  for (bool alpha : {true, false}) {
    Surface white = SolidSurface(32, 32, 0xFFFFFFFF), grey = SolidSurface(32, 32, 0xFF808080);
    white.set_has_alpha(alpha);
    grey.set_has_alpha(alpha);
    Texture* white_texture = MakeSurfaceTexture(white);
    Texture* grey_texture = MakeSurfaceTexture(grey);
    BeginFrame();
    renderer().DrawImage(nullptr, kRed, ImageQuad{.width = 64, .height = 32});
    renderer().DrawImage(white_texture, nullptr, ImageQuad{.width = 32, .height = 32});
    renderer().DrawImage(grey_texture, nullptr, ImageQuad{.x = 32, .width = 32, .height = 32});
    ScreenImage screen = ReadScreen();
    double grey_sum = 0;
    std::set<uint32_t> greys;
    for (int y = 4; y < 28; ++y)
      for (int x = 4; x < 28; ++x) {
        EXPECT_EQ(Rgb(screen.At(x, y)), 0xFFFFFFu) << alpha << " at " << x << "," << y;
        uint32_t pixel = screen.At(32 + x, y);
        grey_sum += double((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) / 3;
        greys.insert(Rgb(pixel));
      }
    EXPECT_NEAR(grey_sum / (24 * 24), 128.0, 2.0) << alpha;
    EXPECT_GT(greys.size(), 1u) << alpha;
  }
  SetDithering16Bit(false);
}

// An image that could not be decoded leaves an empty surface: it still becomes a texture (of no
// texels), with 16-bit texels as with 32-bit ones, so the texture manager has nothing to fail on.
TEST_F(GLRenderFixture, AnEmptySurfaceStillMakesATexture) {
  for (bool sixteen_bit : {false, true}) {
    GetEngineConfig().tex_16bit = sixteen_bit;
    int width = -1, height = -1;
    TextureHandle handle = renderer().Backend().CreateTextureFromSurface(Surface(), &width, &height);
    EXPECT_NE(handle, 0u) << sixteen_bit;
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    renderer().Backend().ReleaseTexture(handle);
  }
  EXPECT_FALSE(reports->Contains("GL ERROR")) << reports->Log();
}

// Opaque surfaces are packed to 3 bytes per pixel: rows of any width stay apart.
TEST_F(GLRenderFixture, OpaqueTexturesOfOddWidthKeepTheirRows) {
  Surface surface = SolidSurface(3, 2, kOpaqueRed);
  surface.FillRect(0, 1, 3, 1, kOpaqueBlue);
  surface.set_has_alpha(false);
  Texture* texture = MakeSurfaceTexture(surface);
  BeginFrame();
  renderer().DrawImage(texture, nullptr, ImageQuad{.width = 3, .height = 2});
  ScreenImage screen = ReadScreen();
  EXPECT_EQ(screen.At(2, 0), kOpaqueRed);
  EXPECT_EQ(screen.At(0, 1), kOpaqueBlue);
  EXPECT_EQ(screen.At(2, 1), kOpaqueBlue);
}

// Culling "back" removes faces that run counter-clockwise on screen, "front" clockwise ones, on
// the back buffer and in render targets alike. A sprite runs clockwise.
TEST_F(GLRenderFixture, CullModesKeepOrRemoveByScreenWinding) {
  auto draw_pair = [this]() {
    renderer().DrawImage(nullptr, kRed, ImageQuad{.x = 0, .y = 0, .width = 16, .height = 16});
    Vertex counter_clockwise[4] = {{32, 0, 0, kOpaqueBlue, 0, 0},
                                   {32, 16, 0, kOpaqueBlue, 0, 0},
                                   {48, 16, 0, kOpaqueBlue, 0, 0},
                                   {48, 0, 0, kOpaqueBlue, 0, 0}};
    renderer().AddQuad(counter_clockwise, nullptr, kAddressClamp);
  };
  struct Case {
    int mode;
    bool sprite_shown, reversed_shown;
  };
  for (Case c : {Case{1, true, true}, Case{2, true, false}, Case{3, false, true}}) {
    BeginFrame();
    renderer().SetCullMode(c.mode);
    draw_pair();
    renderer().SetCullMode(1);
    Texture* target = MakeRenderTarget(64, 64);
    ASSERT_TRUE(renderer().BeginRenderToTexture(*target, 0xFF000000));
    renderer().SetCullMode(c.mode);
    draw_pair();
    renderer().EndRenderToTexture();
    renderer().SetCullMode(1);
    renderer().SetBlendMode(0);
    renderer().DrawImage(target, nullptr, ImageQuad{.x = 0, .y = 64, .width = 64, .height = 64});
    ScreenImage screen = ReadScreen();
    for (int top : {0, 64}) {
      EXPECT_EQ(screen.At(8, top + 8), c.sprite_shown ? kOpaqueRed : kBlack) << c.mode << " at " << top;
      EXPECT_EQ(screen.At(40, top + 8), c.reversed_shown ? kOpaqueBlue : kBlack) << c.mode << " at " << top;
    }
  }
}

// With `zbuffer`, a quad nearer the viewer (positive z) hides one drawn later behind it.
TEST_F(GLRenderFixture, DepthTestHidesWhatLiesBehind) {
  for (bool zbuffer : {false, true}) {
    GetEngineConfig().zbuffer = zbuffer;
    StartRenderer();
    BeginFrame();
    renderer().SetDepthEnable(true);
    renderer().DrawImage(nullptr, kRed, ImageQuad{.x = 32, .y = 32, .z = 10, .width = 64, .height = 64});
    renderer().DrawImage(nullptr, kGreen, ImageQuad{.x = 32, .y = 32, .width = 64, .height = 64});
    EXPECT_EQ(ReadScreen().At(64, 64), zbuffer ? kOpaqueRed : kOpaqueGreen) << zbuffer;
  }
}

// The read-back gives rows bottom-up and bytes B, G, R, A, for a rectangle anywhere.
TEST_F(GLRenderFixture, ReadBackBufferGivesBottomUpRowsOfBgra) {
  BeginFrame();
  renderer().DrawImage(nullptr, kRed, ImageQuad{.x = 0, .y = 20, .width = 128, .height = 10});
  renderer().Flush(kFlushAllLayers);
  Surface out;
  out.Create(20, 30, true);
  ASSERT_TRUE(renderer().Backend().ReadBackBuffer({10, 20, 30, 50}, &out));
  for (int row : {29, 20}) {  // back-buffer rows 20 and 29
    const uint8_t* p = out.PixelBytes(5, row);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
  }
  EXPECT_EQ(out.PixelBytes(5, 19)[2], 0);  // back-buffer row 30
  Surface wrong_size;
  wrong_size.Create(4, 4, true);
  EXPECT_FALSE(renderer().Backend().ReadBackBuffer({10, 20, 30, 50}, &wrong_size));
}

// Making a texture (an image loaded while a frame draws, a render target) binds it inside the
// back end; the texture the renderer's cache holds as bound must still be the one drawn with.
TEST_F(GLRenderFixture, TexturesMadeBetweenDrawsLeaveTheBoundTextureAlone) {
  Texture* red = MakeSurfaceTexture(SolidSurface(8, 8, kOpaqueRed));
  BeginFrame();
  renderer().DrawImage(red, nullptr, ImageQuad{.x = 0, .width = 8, .height = 8});
  renderer().Flush(kFlushAllLayers);
  MakeSurfaceTexture(SolidSurface(8, 8, kOpaqueBlue));
  renderer().DrawImage(red, nullptr, ImageQuad{.x = 16, .width = 8, .height = 8});
  renderer().Flush(kFlushAllLayers);
  MakeRenderTarget(16, 16);
  renderer().DrawImage(red, nullptr, ImageQuad{.x = 32, .width = 8, .height = 8});
  ScreenImage screen = ReadScreen();
  for (int x : {4, 20, 36}) EXPECT_EQ(screen.At(x, 4), kOpaqueRed) << x;
}

// Clipping under aspect-ratio correction: a 64 × 32 design fills the 128 × 128 window's width,
// 32 pixels down; the scissor rectangle is given in design units and lands where its part of
// the picture is drawn. Without correction it is taken as it is.
TEST_F(GLRenderFixture, ScissorRectanglesMoveWithTheAspectRatioCorrection) {
  renderer().SetDesignSize(64, 32);
  for (bool correction : {true, false}) {
    renderer().SetAspectRatioCorrection(correction);
    renderer().UpdateScreenGeometry();
    BeginFrame();
    renderer().Flush(kFlushAllLayers);
    renderer().SetScissor(16, 8, 32, 16);
    renderer().DrawImage(nullptr, kRed, ImageQuad{.width = 64, .height = 32});
    ScreenImage screen = ReadScreen();
    renderer().DisableScissor();
    // Corrected: (32, 48)-(96, 80) of the window; uncorrected: (16, 8)-(48, 24).
    int left = correction ? 32 : 16, top = correction ? 48 : 8, right = correction ? 96 : 48,
        bottom = correction ? 80 : 24;
    for (int y = 0; y < kScreenSize; y += 4)
      for (int x = 0; x < kScreenSize; x += 4) {
        bool inside = x >= left && x < right && y >= top && y < bottom;
        ASSERT_EQ(screen.At(x, y), inside ? kOpaqueRed : kBlack) << correction << " at " << x << "," << y;
      }
  }
}

// A collection in the middle of a frame (gfx_garbage_collect in render) releases textures whose
// quads still wait in the batch: an image drawn by name holds no reference, a blank texture whose
// last reference was dropped goes for good. Those quads are drawn first, with their texels.
TEST_F(GLRenderFixture, ACollectionDuringAFrameDrawsTheBatchedQuadsFirst) {
  std::filesystem::create_directories(temp / "data");
  temp.MakeImage("data/green.png", "-size 8x8 xc:'#00ff00'");
  InitStorage();
  GetStorage().AddDirectoryStorage(temp / "data");
  TextureManager& textures = GetTextureManager();
  Texture* blank = textures.CreateBlankTexture(8, 8, {.alpha = true});
  ASSERT_NE(blank, nullptr);
  std::vector<uint8_t> blue(8 * 8 * 4, 0);
  for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
  BeginFrame();
  renderer().UpdateTexture(*blank, 0, 0, 8, 8, blue.data(), PixelLayout::kRgba);
  renderer().DrawImage(nullptr, kRed, ImageQuad{.width = 128, .height = 128});
  renderer().Flush(kFlushAllLayers);
  Image* green = textures.FindImageInUse("green.png");
  ASSERT_NE(green, nullptr);
  renderer().DrawImage(green->texture, nullptr, ImageQuad{.width = 8, .height = 8});
  renderer().DrawImage(blank, nullptr, ImageQuad{.x = 16, .width = 8, .height = 8});
  textures.ReleaseReference(blank);
  textures.GarbageCollect();
  EXPECT_EQ(textures.LoadedTextures().size(), 0u);
  EXPECT_EQ(textures.BlankTextureCount(), 0u);
  ScreenImage screen = ReadScreen();
  EXPECT_EQ(screen.At(4, 4), 0xFF00FF00);
  EXPECT_EQ(screen.At(20, 4), kOpaqueBlue);
  ShutdownStorage();
}

// A render target made while another one is drawn into leaves that one bound.
TEST_F(GLRenderFixture, MakingARenderTargetKeepsTheOpenTargetBound) {
  Texture* open_target = MakeRenderTarget(32, 32);
  BeginFrame();
  ASSERT_TRUE(renderer().BeginRenderToTexture(*open_target, 0xFF000000));
  MakeRenderTarget(16, 16);
  renderer().DrawImage(nullptr, kRed, ImageQuad{.width = 8, .height = 8});
  renderer().EndRenderToTexture();
  renderer().DrawImage(open_target, nullptr, ImageQuad{.x = 64, .y = 64, .width = 32, .height = 32});
  ScreenImage screen = ReadScreen();
  EXPECT_EQ(screen.At(68, 68), kOpaqueRed);
  EXPECT_EQ(screen.At(80, 80), kBlack);
}

// Deleting the bound texture unbinds it; making the next texture does not bind the dead name,
// which would bring it back as an empty texture that is never deleted.
TEST_F(GLRenderFixture, ADeletedBoundTextureStaysDeleted) {
  Texture* texture = MakeSurfaceTexture(SolidSurface(8, 8, kOpaqueRed));
  BeginFrame();
  renderer().DrawImage(texture, nullptr, ImageQuad{.width = 8, .height = 8});
  renderer().Flush(kFlushAllLayers);
  GLuint deleted = GLuint(texture->handle);
  renderer().Backend().ReleaseTexture(texture->handle);
  texture->handle = 0;
  MakeSurfaceTexture(SolidSurface(8, 8, kOpaqueBlue));
  EXPECT_FALSE(glIsTexture(deleted));
}

}  // namespace
}  // namespace brio::testing
