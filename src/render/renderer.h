// Renderer: the engine's single drawing service over one back end: screen geometry, camera,
// the batch of textured quads, the state cache, render targets, statistics and screenshots.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/render_backend.h"
#include "render/texture.h"
#include "render/vertex.h"

namespace brio {

class Surface;

inline constexpr int kBatchLayerSlots = 6;
inline constexpr int kLayerVertexCapacity = 2048;
inline constexpr int kLayerIndexCapacity = 4096;
inline constexpr int kScratchVertexCapacity = 8192;
inline constexpr int kFlushAllLayers = 100;

struct RenderStatistics {
  int drawn_triangles = 0;       // published as drawn_polys_count
  int64_t drawn_pixel_area = 0;  // drawn_polys_size
  int draw_calls = 0;            // drawn_call_count
  int drawn_quads = 0;
  int skipped_quads = 0;                // no culling is done: stays 0
  int allocated_textures = 0;           // allocated_textures_count
  int64_t allocated_texture_bytes = 0;  // allocated_textures_size
};

struct ScreenGeometry {
  int back_width = 0, back_height = 0;  // the window's drawable area
  int design_width = 1024, design_height = 768;
  bool aspect_correction = false;
  int screen_width = 0, screen_height = 0;  // the logical size scripts see
  float scale_x = 1, scale_y = 1;           // logical to back-buffer pixels under correction
  float offset_x = 0, offset_y = 0;
};

// What DrawImage needs besides the texture and the tint; designated initialisers name the fields.
struct ImageQuad {
  float x = 0, y = 0, z = 0;
  float width = 0, height = 0;
  float u_left = 0, v_top = 0, u_right = 1, v_bottom = 1;
  float angle = 0;  // degrees
  float alpha = 1;
  float scale_x = 1, scale_y = 1;
  float pivot_x = 0, pivot_y = 0;
  float scroll_u = 0, scroll_v = 0;
};

class Renderer {
 public:
  // Design size and the depth-buffer switch come from the engine configuration.
  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  RenderBackend& Backend() { return *backend_; }

  // Lifecycle.
  void InitRenderer();  // fatal "Cannot initialize OpenGL" / "Cannot initialize Direct3D"
  void ShutdownRenderer();
  void CreateBatchBuffers();  // one layer
  void FreeBatchBuffers();    // no layer: quads are drawn at once
  int LayerCount() const { return layer_count_; }
  int CurrentLayer() const { return current_layer_; }
  void SetCurrentLayer(int index);  // clamped to the layers that exist

  // Screen geometry.
  void SetBackBufferSize(int width, int height);
  void SetDesignSize(int width, int height);
  void SetAspectRatioCorrection(bool enabled);
  void UpdateScreenGeometry();
  const ScreenGeometry& Geometry() const { return geometry_; }

  // The frame, in the order the frame loop calls it: Clear, BeginFrame (false: draw nothing),
  // StartFrameDrawing, drawing, EndFrame, [TakeScreenshot], Present.
  void Clear();
  bool BeginFrame();
  void StartFrameDrawing();
  void EndFrame();
  bool Present();
  bool IsDeviceLost() const { return backend_->IsDeviceLost(); }
  bool IsSceneOpen() const { return scene_open_; }

  // Drawing. Colours are 0xAARRGGBB; `tint` points at r, g, b in [0, 1] or is null for white.
  void DrawImage(const Texture* texture, const float* tint, const ImageQuad& quad);
  void AddQuad(const Vertex quad[4], const Texture* texture, int address_mode);
  // Moves logical positions onto the back buffer under aspect-ratio correction, as DrawImage does
  // for its own quads (nothing while drawing into a render target or without correction).
  void CorrectForAspect(Vertex* vertices, int count) const;
  // Adds the pixels of a quad drawn outside DrawImage to the drawn-pixel statistic.
  void CountDrawnArea(float area);
  void DrawPrimitives(const Vertex* vertices, int vertex_count, const uint16_t* indices, int index_count,
                      const Texture* texture, int address_mode);
  void DrawPolyline(const float* points, int point_count, uint32_t colour);  // x, y pairs
  void Flush(int highest_layer);

  // State; each of these but SetColorMask and SetScissor flushes the batch first.
  void BindTexture(const Texture* texture);
  void SetBlendMode(int mode);
  void SetBlendFunc(int source, int destination);
  void SetColorMask(const ColourMask& mask);
  void SetAlphaTest(int function, int reference);
  void SetDepthEnable(bool enabled);
  void SetCullMode(int mode);  // 1 none, 2 back, 3 front
  // In the coordinates scripts draw in (mapped into the fitted design area under aspect-ratio
  // correction), y down.
  void SetScissor(int x, int y, int width, int height);
  void DisableScissor();
  void SetupCamera(float width, float height, float zoom_x, float zoom_y, float centre_x, float centre_y,
                   bool render_target);

  // Render targets and texture contents.
  bool BeginRenderToTexture(Texture& texture, uint32_t clear_colour);
  void EndRenderToTexture();
  bool IsRenderToTextureActive() const { return render_to_texture_; }
  void UpdateTexture(Texture& texture, int x, int y, int width, int height, const uint8_t* data,
                     PixelLayout layout);

  // Writes the design area as the screenshot after the highest one already in the writable
  // directory's screenshots/ ("screenshots/screen%.3d.bmp"); failures are warnings.
  void TakeScreenshot();
  // The design area of the frame drawn so far, as a PNG file at `path` of the writable directory
  // (folders made as needed); false, after a warning, when it cannot be written.
  bool SaveFrameAsPNG(const std::string& path);
  BackBufferRect ScreenshotRect() const;

  // Statistics; the texture manager moves the allocated-texture counters.
  const RenderStatistics& Statistics() const { return statistics_; }
  void ResetFrameStatistics();
  void CountTextureCreated(int64_t bytes);
  void CountTextureReleased(int64_t bytes);

 private:
  // The frame's design area, read back (rows from the bottom, B, G, R, A, opaque).
  bool ReadFrame(Surface* surface);
  struct BatchLayer {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    int vertex_count = 0;
    int index_count = 0;
    const Texture* texture = nullptr;
    TextureHandle handle = 0;
    int address_mode = kAddressWrap;
  };

  void CreateVertexBuffer();
  Vertex* ReserveQuad(const Texture* texture, int address_mode);
  void CommitQuad(const Texture* texture, int address_mode);
  void PrepareVertices(const Vertex* source, Vertex* target, int vertex_count);
  void DrawPrepared(Vertex* vertices, int vertex_count, const uint16_t* indices, int index_count);
  void InvalidateTextureCache();
  const char* BackendName() const;

  std::unique_ptr<RenderBackend> backend_;
  ScreenGeometry geometry_;
  bool zbuffer_ = false;
  float camera_offset_x_ = 0, camera_offset_y_ = 0;

  std::unique_ptr<Vertex[]> scratch_;
  Vertex loose_quad_[4];  // a quad drawn at once while there are no batch layers
  std::array<BatchLayer, kBatchLayerSlots> layers_;
  int layer_count_ = 0;
  int current_layer_ = 0;

  TextureHandle bound_handle_;
  bool scene_open_ = false;
  bool render_to_texture_ = false;
  bool scene_open_before_target_ = false;

  RenderStatistics statistics_;
};

// The process-wide renderer, made and destroyed by start-up and shutdown (and by tests).
void CreateRenderer(std::unique_ptr<RenderBackend> backend);
void DestroyRenderer();
bool HasRenderer();
Renderer& GetRenderer();

// Writes `surface` as a 32-bit bottom-up BMP file into the writable location. A path with an
// extension other than "bmp" is fatal; a path without one gets ".bmp". A file that cannot be
// written is a warning (and nothing of it is left): false.
bool SaveSurfaceAsBMP(const Surface& surface, const std::string& path);

}  // namespace brio
