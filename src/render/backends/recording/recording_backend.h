// RecordingBackend: a back end that draws nothing and records every call it receives (state,
// textures, each draw with its prepared vertices and indices) for exact assertions and headless runs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "render/render_backend.h"

namespace brio {

struct RecordedDraw {
  std::vector<Vertex> vertices;   // as prepared by the front end
  std::vector<uint16_t> indices;  // empty for a line strip
  TextureHandle texture = 0;      // bound at the time of the draw
  int address_mode = 0;
  bool line_strip = false;
};

// The draw's vertices moved back to logical pixels: the front end's preparation undone for the
// frame camera of a back buffer of that size (camera offset minus half the size, depth 200 - z).
std::vector<Vertex> LogicalVertices(const RecordedDraw& draw, int back_width, int back_height);

struct RecordedTexture {
  int width = 0, height = 0;
  bool alpha = false;
  bool render_target = false;
  bool from_surface = false;
  std::vector<uint32_t> pixels;  // the surface's pixels for textures made from one
  int updates = 0;
  std::vector<uint8_t> last_update;  // the bytes of the last UpdateTexture, as given
  PixelLayout last_update_layout = PixelLayout::kRgb;
};

class RecordingRenderBuffer final : public RenderBuffer {
 public:
  TextureHandle texture = 0;
  bool depth = false;
};

class RecordingBackend final : public RenderBackend {
 public:
  explicit RecordingBackend(BackendKind kind = BackendKind::kOpenGL) : kind_(kind) {}

  // One line per call, e.g. "SetBlendFactors(5, 6)", "DrawIndexed(4, 6)", "BindTexture(3)".
  std::vector<std::string> calls;
  std::vector<RecordedDraw> draws;
  std::map<TextureHandle, RecordedTexture> textures;  // the live ones
  Matrix4 projection{};

  // Failure switches.
  bool fail_init = false;
  bool fail_begin_scene = false;
  bool fail_textures = false;
  bool fail_render_targets = false;
  bool fail_begin_render_target = false;
  bool fail_read_back = false;
  bool device_lost = false;

  // Calls whose text begins with `prefix`.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  void ClearRecord();

  BackendKind Kind() const override { return kind_; }
  bool Init(int back_width, int back_height) override;
  void Shutdown() override;
  void Clear() override;
  bool BeginScene() override;
  void EndScene() override;
  bool Present() override;
  bool IsDeviceLost() const override { return device_lost; }
  void LoadProjection(const Matrix4& projection) override;
  void SetViewport(int x, int y, int width, int height) override;
  void SetBlendFactors(int source, int destination) override;
  void SetBlendEnable(bool enabled) override;
  void SetBlendOp(BlendOp op) override;
  void SetColorMask(const ColourMask& mask) override;
  void SetAlphaFunc(int function, int reference) override;
  void DisableAlphaTest() override;
  void SetDepthTest(bool enabled) override;
  void SetCull(CullMode mode) override;
  void SetScissorRect(int x, int y, int width, int height) override;
  void DisableScissor() override;
  void BindTexture(TextureHandle handle, int hardware_width, int hardware_height) override;
  void SetAddressMode(int mode) override;
  void DrawIndexed(Vertex* vertices, int vertex_count, const uint16_t* indices, int index_count) override;
  void DrawLineStrip(Vertex* vertices, int vertex_count) override;
  TextureHandle CreateTextureFromSurface(const Surface& surface, int* hardware_width,
                                         int* hardware_height) override;
  TextureHandle CreateBlankTexture(int width, int height, const BlankTextureOptions& options) override;
  void ReleaseTexture(TextureHandle handle) override;
  void UpdateTexture(TextureHandle handle, int x, int y, int width, int height, const uint8_t* data,
                     PixelLayout layout) override;
  int64_t TextureMemory(int width, int height, bool alpha) const override;
  std::unique_ptr<RenderBuffer> CreateRenderTarget(TextureHandle handle, int width, int height,
                                                   const BlankTextureOptions& options) override;
  bool BeginRenderTarget(RenderBuffer& target, uint32_t clear_colour, bool depth) override;
  void EndRenderTarget() override;
  bool ReadBackBuffer(const BackBufferRect& rect, Surface* out) override;

 private:
  void Record(const char* format, ...) __attribute__((format(printf, 2, 3)));

  BackendKind kind_;
  TextureHandle next_handle_ = 1;
  TextureHandle bound_ = 0;
  int address_mode_ = 0;
};

}  // namespace brio
