// RenderFixture set-up and tear-down (configuration saved and restored, storage mounted over the
// temporary directories), and the ImageMagick helper.
#include "render_fixture.h"

#include <filesystem>

#include "render/pixel_conversion.h"
#include "storage/storage.h"

namespace brio::testing {

RenderFixture::RenderFixture() : user_data_home("XDG_DATA_HOME", temp / "home") {}

// The chain is the writable directory first, then the data directory, as the start-up mounts.
void RenderFixture::SetUp() {
  saved_config = GetEngineConfig();
  std::filesystem::create_directories(temp / "data");
  InitStorage();
  GetStorage().AddDirectoryStorage(temp / "user", {.writable = true});
  GetStorage().AddDirectoryStorage(temp / "data");
  reports = std::make_unique<CapturedReports>();
  MakeRenderer();
}

void RenderFixture::TearDown() {
  DestroyTextureManager();
  DestroyRenderer();
  ShutdownStorage();
  SetDithering16Bit(false);
  reports.reset();
  GetEngineConfig() = saved_config;
}

void RenderFixture::MakeRenderer(BackendKind kind, int back_width, int back_height) {
  DestroyTextureManager();
  auto recording = std::make_unique<RecordingBackend>(kind);
  backend = recording.get();
  CreateRenderer(std::move(recording));
  renderer().SetBackBufferSize(back_width, back_height);
  renderer().InitRenderer();
  renderer().CreateBatchBuffers();
  CreateTextureManager();
  backend->ClearRecord();
  reports->lines.clear();
}

std::vector<Vertex> RenderFixture::LogicalVertices(size_t index) const {
  return brio::LogicalVertices(backend->draws.at(index), 800, 600);
}

void RenderFixture::MakeImage(const std::string& relative, const std::string& arguments) const {
  temp.MakeImage("data/" + relative, arguments);
}

Texture MakeTexture(TextureHandle handle, int width, int height) {
  Texture texture;
  texture.handle = handle;
  texture.width = width;
  texture.height = height;
  texture.loaded = true;
  return texture;
}

}  // namespace brio::testing
