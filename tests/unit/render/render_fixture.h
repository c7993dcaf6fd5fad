// RenderFixture: a renderer on the recording back end with one batch layer, a texture manager,
// storage over data and writable directories in a TempDir, captured reports, and helpers that
// make real images.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/engine_config.h"
#include "render/backends/recording/recording_backend.h"
#include "render/renderer.h"
#include "render/texture_manager.h"
#include "scoped_env.h"
#include "test_support.h"

namespace brio::testing {

class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture();
  void SetUp() override;
  void TearDown() override;

  // Re-creates the renderer on a fresh recording back end of `kind`, initialised for a back buffer.
  void MakeRenderer(BackendKind kind = BackendKind::kOpenGL, int back_width = 800, int back_height = 600);
  Renderer& renderer() { return GetRenderer(); }

  // The vertices of draw `index` moved back from camera space (800 × 600 back buffer) to logical pixels.
  std::vector<Vertex> LogicalVertices(size_t index = 0) const;

  // data/<relative> made by ImageMagick: `convert <arguments> data/<relative>`.
  void MakeImage(const std::string& relative, const std::string& arguments) const;
  std::string DataPath(const std::string& relative) const { return temp / ("data/" + relative); }
  std::string WritablePath(const std::string& relative) const { return temp / ("user/" + relative); }

  TempDir temp;
  ScopedEnv user_data_home;  // the storage's per-user place, inside temp
  std::unique_ptr<CapturedReports> reports;
  RecordingBackend* backend = nullptr;  // owned by the renderer
  EngineConfig saved_config;
};

// A texture record with a back-end handle and a hardware size, for drawing tests.
Texture MakeTexture(TextureHandle handle, int width = 64, int height = 64);

}  // namespace brio::testing
