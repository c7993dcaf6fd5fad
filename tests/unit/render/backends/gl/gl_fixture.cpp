// GLRenderFixture: the offscreen window, the renderer on the OpenGL back end, textures and the
// screen read-back; and the golden-image comparison.
#include "gl_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/platform.h"
#include "render/backends/gl/gl_render_backend.h"
#include "render/image_loader.h"
#include "render/texture_manager.h"

namespace brio::testing {

void GLRenderFixture::SetUp() {
  saved_config = GetEngineConfig();
  if (const char* driver = std::getenv("SDL_VIDEODRIVER")) saved_driver_ = driver;
  // Chosen when SDL's video starts, which is when the window is made.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  reports = std::make_unique<CapturedReports>();
  StartRenderer();
}

void GLRenderFixture::TearDown() {
  StopRenderer();
  if (saved_driver_)
    setenv("SDL_VIDEODRIVER", saved_driver_->c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  reports.reset();
  GetEngineConfig() = saved_config;
}

void GLRenderFixture::StartRenderer() {
  StopRenderer();
  platform = std::make_unique<TestPlatform>(TestPlatformOptions{.real_gl_window = true});
  SetPlatform(platform.get());
  WindowSettings window;
  window.title = "Brio GL test";
  window.client_width = window.client_height = kScreenSize;
  window.depth_bits = GetEngineConfig().zbuffer ? 16 : 0;  // as the engine asks for its window
  ASSERT_TRUE(platform->CreateMainWindow(window));
  CreateRenderer(std::make_unique<GLRenderBackend>());
  renderer().SetBackBufferSize(kScreenSize, kScreenSize);
  renderer().InitRenderer();
  renderer().CreateBatchBuffers();
  CreateTextureManager();
}

void GLRenderFixture::StopRenderer() {
  if (!platform) return;
  DestroyTextureManager();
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
  renderer().Flush(kFlushAllLayers);
  Surface pixels;
  pixels.Create(kScreenSize, kScreenSize, true);
  ScreenImage image{kScreenSize, kScreenSize, std::vector<uint8_t>(size_t(kScreenSize) * kScreenSize * 4)};
  EXPECT_TRUE(renderer().Backend().ReadBackBuffer({0, 0, kScreenSize, kScreenSize}, &pixels));
  // Read back bottom-up as B, G, R, A.
  for (int y = 0; y < kScreenSize; ++y)
    for (int x = 0; x < kScreenSize; ++x) {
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
  std::string file = temp / ("image" + std::to_string(image_count_++) + ".png");
  std::string command = "/usr/bin/convert " + convert_arguments + " '" + file + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  DecodedImage decoded;
  STBParser().Parse(bytes.data(), int(bytes.size()), &decoded);
  EXPECT_FALSE(decoded.pixels.empty()) << command;
  Surface surface;
  surface.Adopt(decoded.width, decoded.height, std::move(decoded.pixels), decoded.has_alpha);
  return MakeSurfaceTexture(surface);
}

Texture* GLRenderFixture::MakeSurfaceTexture(const Surface& surface) {
  auto texture = std::make_unique<Texture>();
  texture->handle = renderer().Backend().CreateTextureFromSurface(surface, &texture->width, &texture->height);
  EXPECT_NE(texture->handle, 0u);
  texture->loaded = true;
  textures_.push_back(std::move(texture));
  return textures_.back().get();
}

Texture* GLRenderFixture::MakeRenderTarget(int width, int height, bool depth) {
  Texture* target = GetTextureManager().CreateBlankTexture(
      width, height, {.alpha = true, .depth = depth, .render_target = true});
  EXPECT_NE(target, nullptr);
  return target;
}

void ExpectMatchesGolden(const ScreenImage& image, const std::string& name) {
  GoldenVerdict verdict =
      CompareWithGolden(image, std::string(BRIO_SOURCE_DIR) + "/tests/golden/" + name + ".png",
                        ::testing::TempDir() + name + ".actual.png");
  EXPECT_TRUE(verdict.matches) << verdict.message;
}

}  // namespace brio::testing
