// GLRenderFixture: the offscreen window, the renderer on the OpenGL back end, textures and the
// screen read-back; and the golden-image comparison.
#include "gl_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/platform.h"
#include "render/backends/gl/gl_render_backend.h"
#ifdef _WIN32
#include "platform/win32/win32_platform.h"
#include "render/backends/d3d9/d3d9_render_backend.h"
#else
#include "platform/test/test_platform.h"
#endif
#include "render/image_loader.h"
#include "render/texture_manager.h"

namespace brio::testing {

// The configuration is copied before a test can change it, and the report capture exists before
// StartRenderer, so a test also sees what the first start logs.
void GLRenderFixture::SetUp() {
  saved_config = GetEngineConfig();
#ifndef _WIN32
  // Chosen when SDL's video starts, which is when the window is made.
  video_driver_.emplace("SDL_VIDEODRIVER", "offscreen");
#endif
  reports = std::make_unique<CapturedReports>();
  StartRenderer();
}

// Undoes SetUp in reverse: the renderer and window go while the video driver setting and the
// report capture still exist, then the configuration the test may have changed is put back.
void GLRenderFixture::TearDown() {
  StopRenderer();
#ifndef _WIN32
  video_driver_.reset();
#endif
  reports.reset();
  GetEngineConfig() = saved_config;
}

#ifdef _WIN32

// The variable is read at each StartRenderer; unset, or with a value other than "gl", it gives
// Direct3D 9.
std::unique_ptr<RenderBackend> MakeTestBackend() {
  const char* renderer = std::getenv("BRIO_TEST_RENDERER");
  if (renderer && std::string(renderer) == "gl") return std::make_unique<GLRenderBackend>();
  return std::make_unique<D3D9RenderBackend>();
}

std::unique_ptr<Platform> MakeTestWindowPlatform() { return std::make_unique<Win32Platform>(); }

#else

std::unique_ptr<RenderBackend> MakeTestBackend() { return std::make_unique<GLRenderBackend>(); }

std::unique_ptr<Platform> MakeTestWindowPlatform() {
  // Without this option the test platform's window has no GL context and the back end's Init
  // fails.
  return std::make_unique<TestPlatform>(TestPlatformOptions{.real_gl_window = true});
}

#endif

// Can be called again within a test, since it first stops what runs. Configuration keys are read
// here, so a test sets them before the call; textures from before it are gone afterwards.
void GLRenderFixture::StartRenderer() {
  StopRenderer();
  platform = MakeTestWindowPlatform();
  SetPlatform(platform.get());
  WindowSettings window;
  window.title = "Brio GL test";
  window.client_width = window.client_height = kScreenSize;
  window.depth_bits = GetEngineConfig().zbuffer ? 16 : 0;  // as the engine asks for its window
  // Made before the window, because its kind decides whether the window is opened for OpenGL; the
  // move into CreateRenderer then leaves this pointer empty.
  std::unique_ptr<RenderBackend> backend = MakeTestBackend();
  window.opengl = backend->Kind() == BackendKind::kOpenGL;
  ASSERT_TRUE(platform->CreateMainWindow(window));
  CreateRenderer(std::move(backend));
  renderer().SetBackBufferSize(kScreenSize, kScreenSize);
  renderer().InitRenderer();
  renderer().CreateBatchBuffers();
  CreateTextureManager();
}

// Does nothing when no renderer was started. Textures are released while their back end still
// exists, the renderer goes before its window, and the global platform pointer is cleared before
// the platform it points to is freed.
void GLRenderFixture::StopRenderer() {
  if (!platform) return;
  DestroyTextureManager();
  // Only textures from MakeSurfaceTexture are here; a test that releases one itself zeroes its
  // handle.
  for (const std::unique_ptr<Texture>& texture : textures_)
    renderer().Backend().ReleaseTexture(texture->handle);
  textures_.clear();
  renderer().ShutdownRenderer();
  DestroyRenderer();
  platform->DestroyMainWindow();
  SetPlatform(nullptr);
  platform.reset();
}

void GLRenderFixture::BeginFrame() {
  renderer().Clear();
  ASSERT_TRUE(renderer().BeginFrame());
  renderer().StartFrameDrawing();
}

ScreenImage GLRenderFixture::ReadScreen() {
  // Quads still waiting in the batch would otherwise be absent from the picture.
  renderer().Flush(kFlushAllLayers);
  Surface pixels;
  pixels.Create(kScreenSize, kScreenSize, true);
  ScreenImage image{kScreenSize, kScreenSize, std::vector<uint8_t>(size_t(kScreenSize) * kScreenSize * 4)};
  // The surface must have the rectangle's size, or the read-back returns false.
  EXPECT_TRUE(renderer().Backend().ReadBackBuffer({0, 0, kScreenSize, kScreenSize}, &pixels));
  // Read back bottom-up as B, G, R, A.
  for (int y = 0; y < kScreenSize; ++y)
    for (int x = 0; x < kScreenSize; ++x) {
      // Screen row 20 comes from surface row 107, and orange stored as 20 80 FF FF becomes FF 80
      // 20 FF.
      const uint8_t* from = pixels.PixelBytes(x, kScreenSize - 1 - y);
      uint8_t* to = &image.rgba[(size_t(y) * kScreenSize + x) * 4];
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = from[3];
    }
  return image;
}

Texture* GLRenderFixture::MakeImageTexture(const std::string& convert_arguments) {
  // The counter gives each image of a test its own file.
  std::string file = temp / ("image" + std::to_string(image_count_++) + ".png");
  MakeImageFile(convert_arguments, file);
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  DecodedImage decoded;
  STBParser().Parse(bytes.data(), int(bytes.size()), &decoded);
  EXPECT_FALSE(decoded.pixels.empty()) << convert_arguments;
  Surface surface;
  surface.Adopt(decoded.width, decoded.height, std::move(decoded.pixels), decoded.has_alpha);
  return MakeSurfaceTexture(surface);
}

Texture* GLRenderFixture::MakeSurfaceTexture(const Surface& surface) {
  auto texture = std::make_unique<Texture>();
  texture->handle = renderer().Backend().CreateTextureFromSurface(surface, &texture->width, &texture->height);
  EXPECT_NE(texture->handle, 0u);
  texture->loaded = true;
  // The vector holds pointers, so the returned texture stays put as more are added; it lives until
  // StopRenderer.
  textures_.push_back(std::move(texture));
  return textures_.back().get();
}

Texture* GLRenderFixture::MakeRenderTarget(int width, int height, bool depth) {
  // The texture manager owns the target, so it is not added to textures_.
  Texture* target = GetTextureManager().CreateBlankTexture(
      width, height, {.alpha = true, .depth = depth, .render_target = true});
  EXPECT_NE(target, nullptr);
  return target;
}

void ExpectMatchesGolden(const ScreenImage& image, const std::string& name) {
  GoldenVerdict verdict =
      CompareWithGolden(image, std::string(BRIO_SOURCE_DIR) + "/tests/golden/" + name + ".png",
                        ::testing::TempDir() + name + ".actual.png");
  // A mismatch fails the test without ending it.
  EXPECT_TRUE(verdict.matches) << verdict.message;
}

}  // namespace brio::testing
