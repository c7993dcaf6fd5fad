// GLRenderFixture: the real renderer on the OpenGL back end, drawing into a hidden 128×128 window
// of the test platform under SDL's offscreen driver, with textures made by ImageMagick or in code.
// The Windows build of the golden tests draws in a 128×128 window of the Win32 platform through
// the back end BRIO_TEST_RENDERER names ("d3d9", the default, or "gl").
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/engine_config.h"
#include "golden_image.h"
#include "platform/platform.h"
#include "render/renderer.h"
#include "render/surface.h"
#include "render/texture.h"
#ifndef _WIN32
#include "scoped_env.h"
#endif
#include "test_support.h"

namespace brio::testing {

class GLRenderFixture : public ::testing::Test {
 protected:
  static constexpr int kScreenSize = 128;

  void SetUp() override;
  void TearDown() override;

  // Opens the window and the renderer; SetUp does it with the default configuration, a test that
  // needs other keys sets them and calls it again.
  void StartRenderer();
  void StopRenderer();
  Renderer& renderer() { return GetRenderer(); }

  // Clear, BeginFrame and the frame's default state, as the frame loop does.
  void BeginFrame();
  // Flushes the batch and reads the whole back buffer.
  ScreenImage ReadScreen();

  // A texture of the image `convert <arguments> file.png` makes, or of `surface`.
  Texture* MakeImageTexture(const std::string& convert_arguments);
  Texture* MakeSurfaceTexture(const Surface& surface);
  // A render target through the texture manager, as scripts get one.
  Texture* MakeRenderTarget(int width, int height, bool depth = false);

  TempDir temp;
  std::unique_ptr<CapturedReports> reports;
  std::unique_ptr<Platform> platform;
  EngineConfig saved_config;

 private:
#ifndef _WIN32
  std::optional<ScopedEnv> video_driver_;  // the offscreen driver while the test runs
#endif
  std::vector<std::unique_ptr<Texture>> textures_;
  int image_count_ = 0;
};

// The back end the fixture draws through.
std::unique_ptr<RenderBackend> MakeTestBackend();

// The image must match tests/golden/<name>.png within CompareWithGolden's tolerance (with
// BRIO_UPDATE_GOLDENS=1 it becomes that file); a picture that does not is left in the test's
// temporary directory as <name>.actual.png.
void ExpectMatchesGolden(const ScreenImage& image, const std::string& name);

}  // namespace brio::testing
