// The renderer front end: lifecycle, screen geometry, the frame, DrawImage and its quad
// preparation, the batch layers, the state cache, render targets and the statistics.
#include "render/renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "base/engine_config.h"
#include "base/report.h"
#include "base/report_sources.h"

namespace brio {
namespace {

// Turns drawing calls into batched quads for a RenderBackend. DrawImage and AddQuad reserve room
// in the current layer, and Flush later moves the vertices by the camera, binds the texture and
// issues one indexed draw per layer; without layers each quad is drawn at once. Changing the
// blend, alpha, depth or cull state flushes first, because queued quads must be drawn with the
// state they were queued under. A frame runs through BeginFrame, StartFrameDrawing, the drawing,
// EndFrame and Present, after InitRenderer has set up the device. Opening or closing a render
// target interrupts the scene and swaps the camera.
constexpr const char* kSource = report_source::kRender;
constexpr TextureHandle kNoBoundTexture = ~TextureHandle(0);  // differs from every real handle
// Two triangles sharing the diagonal from corner 0 to corner 2, for corners given around the edge
// as DrawImage writes them: top left, top right, bottom right, bottom left.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

std::unique_ptr<Renderer> g_renderer;

// int(4095 × c) lies in 0..4095 (truncating toward zero) exactly when −1 < 4095 × c < 4096.
bool InClampRange(float c) {
  // The range leaves a little slack: 1.0002 scales to about 4095.8 and still counts as inside,
  // while 1.001 scales to about 4099 and does not. NaN fails both comparisons.
  float scaled = 4095.0f * c;
  return scaled > -1.0f && scaled < 4096.0f;
}

int64_t TruncateArea(float area) {
  constexpr float kLimit = 9.0e18f;
  // Written as a negation so that NaN is caught too. Converting NaN or a value beyond int64_t's
  // range would be undefined, so both count as no area.
  if (!(area > -kLimit && area < kLimit)) return 0;
  return int64_t(area);
}

// The frame's area counter stops at its limit instead of overflowing on absurd script sizes.
int64_t AddArea(int64_t total, int64_t area) {
  int64_t sum = 0;
  // A sum can overflow only when both terms have the same sign, so the sign of the new area tells
  // which limit was passed.
  if (__builtin_add_overflow(total, area, &sum)) return area > 0 ? INT64_MAX : INT64_MIN;
  return sum;
}

// value × scale + offset to the nearest pixel, held to what an int can count.
int MapToPixel(double value, float scale, float offset) {
  double pixel = std::round(value * scale + offset);
  // Half the int range is kept on each side so that SetScissor can subtract two results: the
  // largest difference is 1073741823 + 1073741824 = 2147483647, which still fits an int.
  return int(std::clamp(pixel, double(INT_MIN / 2), double(INT_MAX / 2)));
}

}  // namespace

// Takes the design size from the configuration but not the back buffer's size, which comes through
// SetBackBufferSize and is needed by InitRenderer. No device call is made here.
Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), bound_handle_(kNoBoundTexture) {
  const EngineConfig& config = GetEngineConfig();
  geometry_.design_width = config.width;
  geometry_.design_height = config.height;
  zbuffer_ = config.zbuffer;
}

Renderer::~Renderer() = default;

const char* Renderer::BackendName() const {
  return backend_->Kind() == BackendKind::kOpenGL ? "OpenGL" : "Direct3D";
}

void Renderer::InitRenderer() {
  LogMessage("InitRenderer - width=%d height=%d fullScreen=%s", geometry_.back_width, geometry_.back_height,
             GetEngineConfig().full_screen ? "true" : "false");
  LogMessage("Init Renderer - %s", BackendName());
  if (!backend_->Init(geometry_.back_width, geometry_.back_height))
    ReportError(kSource, __LINE__, "Cannot initialize %s", BackendName());
  CreateVertexBuffer();
  // A new device starts with nothing bound and no scene or target open.
  scene_open_ = false;
  render_to_texture_ = false;
  // Without this, BindTexture could take a handle remembered from the previous device for one
  // already bound and skip the bind.
  InvalidateTextureCache();
  backend_->SetViewport(0, 0, geometry_.back_width, geometry_.back_height);
  SetupCamera(float(geometry_.back_width), float(geometry_.back_height), 1, 1, 0, 0, false);
  UpdateScreenGeometry();
  // Clears the texture totals as well as the frame's counters, unlike ResetFrameStatistics.
  statistics_ = RenderStatistics();
}

void Renderer::CreateVertexBuffer() {
  // A failed allocation gives null instead of an exception. The renderer then keeps running, but
  // Flush discards its batches and DrawPrimitives and DrawPolyline return early.
  scratch_.reset(new (std::nothrow) Vertex[kScratchVertexCapacity]);
  if (!scratch_)
    ReportWarning(kSource, __LINE__, "CreateVertexBuffer ERROR: Could not create vertex buffer!");
}

void Renderer::ShutdownRenderer() {
  backend_->Shutdown();
  if (backend_->Kind() == BackendKind::kDirect3D) {
    int drawn = statistics_.drawn_quads, skipped = statistics_.skipped_quads;
    // 150 drawn and 50 skipped give 25.0%. The counters restart with StartFrameDrawing, so the
    // figures cover the time since its last call; the test avoids dividing by zero when nothing
    // was counted.
    float share = drawn + skipped > 0 ? float(skipped) * 100.0f / float(drawn + skipped) : 0.0f;
    LogMessage("DrawImage - drawn: %d, skipped: %d (%4.1f%%)\n", drawn, skipped, share);
  }
  scratch_.reset();
  scene_open_ = false;
  render_to_texture_ = false;
}

void Renderer::CreateBatchBuffers() {
  // Layers that already exist are kept along with their queued quads, so a repeated call changes
  // nothing.
  if (layer_count_ == 1) return;
  FreeBatchBuffers();
  layers_[0].vertices.resize(kLayerVertexCapacity);
  // A layer holds quads only, so its index list is the same for every frame: written once here.
  std::vector<uint16_t>& indices = layers_[0].indices;
  indices.resize(kLayerIndexCapacity);
  // Index 8 belongs to quad 1: 8 / 6 * 4 = 4, plus kQuadIndices[2] = 2, gives vertex 6. Quad 1 as
  // a whole gets 4, 5, 6, 4, 6, 7. The indices are 16 bits wide, so the layer's vertex capacity
  // may not exceed 65536.
  for (int i = 0; i < kLayerIndexCapacity; ++i) indices[i] = uint16_t(i / 6 * 4 + kQuadIndices[i % 6]);
  layer_count_ = 1;
}

void Renderer::FreeBatchBuffers() {
  // Assigning a fresh layer releases the memory and drops queued quads undrawn; a caller that
  // wants them on screen flushes first. With a count of 0, later quads are drawn one by one.
  for (BatchLayer& layer : layers_) layer = BatchLayer();
  layer_count_ = 0;
  current_layer_ = 0;
}

void Renderer::SetCurrentLayer(int index) {
  // The inner maximum keeps the upper bound at 0 when there are no layers; std::clamp is undefined
  // when the upper bound lies below the lower one.
  current_layer_ = std::clamp(index, 0, std::max(layer_count_ - 1, 0));
}

void Renderer::SetBackBufferSize(int width, int height) {
  geometry_.back_width = width;
  geometry_.back_height = height;
}

// Only stores the size. The scale and offsets that fit it into the back buffer change with the
// next UpdateScreenGeometry.
void Renderer::SetDesignSize(int width, int height) {
  geometry_.design_width = width;
  geometry_.design_height = height;
}

void Renderer::SetAspectRatioCorrection(bool enabled) { geometry_.aspect_correction = enabled; }

void Renderer::UpdateScreenGeometry() {
  ScreenGeometry& g = geometry_;
  // Starts from the identity mapping, so the uncorrected path below can return without touching
  // scale or offset.
  g.scale_x = g.scale_y = 1;
  g.offset_x = g.offset_y = 0;
  // A design size without area cannot be fitted into the back buffer: it is drawn uncorrected.
  if (!g.aspect_correction || g.design_width <= 0 || g.design_height <= 0) {
    g.screen_width = g.back_width;
    g.screen_height = g.back_height;
    return;
  }
  g.screen_width = g.design_width;
  g.screen_height = g.design_height;
  // The smaller ratio makes the whole design area fit. A design of 800 by 600 in a back buffer of
  // 1920 by 1200 gives min(2.4, 2) = 2, a picture 1600 wide and offset_x = (1920 - 1600) / 2 =
  // 160, with offset_y 0; the bars at both sides are equal.
  float scale =
      std::min(float(g.back_width) / float(g.design_width), float(g.back_height) / float(g.design_height));
  g.scale_x = g.scale_y = scale;
  g.offset_x = float((g.back_width - int(float(g.design_width) * scale)) / 2);
  g.offset_y = float((g.back_height - int(float(g.design_height) * scale)) / 2);
}

void Renderer::Clear() { backend_->Clear(); }

// Can be called with a scene already open and then changes nothing. The render target functions
// use it to reopen the scene they closed. When the back end refuses the scene, the result is false
// and scene_open_ stays false, so a later call tries again.
bool Renderer::BeginFrame() {
  if (!scene_open_) {
    SetupCamera(float(geometry_.back_width), float(geometry_.back_height), 1, 1, 0, 0, false);
    current_layer_ = 0;
    if (!backend_->BeginScene()) return false;
    scene_open_ = true;
  }
  return true;
}

void Renderer::StartFrameDrawing() {
  EndRenderToTexture();  // a target left open by the last frame is closed
  // Comes after the target is closed and before the flush: quads left for the old target are not
  // counted in the new frame, while the draws of the flush below are.
  ResetFrameStatistics();
  Flush(kFlushAllLayers);
  SetBlendMode(1);
}

void Renderer::EndFrame() {
  // Queued quads must reach the back end while the scene is still open.
  Flush(kFlushAllLayers);
  if (!scene_open_) return;
  backend_->EndScene();
  scene_open_ = false;
}

bool Renderer::Present() { return backend_->Present(); }

// Places the quad relative to its pivot, mirrors, rotates and moves it, then writes four vertices
// into the place ReserveQuad gives. Width and height are unscaled sizes, and x and y are where the
// pivot lands on screen.
void Renderer::DrawImage(const Texture* texture, const float* tint, const ImageQuad& quad) {
  // Leaving before ReserveQuad means that an invisible quad neither counts as drawn nor breaks the
  // current batch.
  if (quad.height == 0 || quad.scale_x == 0 || quad.scale_y == 0 || quad.alpha == 0) return;
  float alpha = std::clamp(quad.alpha, 0.0f, 1.0f);
  float scale_x = quad.scale_x, scale_y = quad.scale_y, pivot_x = quad.pivot_x, pivot_y = quad.pivot_y;
  float u_left = quad.u_left, u_right = quad.u_right, v_top = quad.v_top, v_bottom = quad.v_bottom;
  // With width 10, pivot 2 and scale -1 the edges would be 2 and -8. Scale 1 with pivot 8 gives -8
  // and 2, the same span with left below right, and the swapped u values carry the mirroring.
  if (scale_x < 0) {  // mirrored about the pivot, which stays where it is on screen
    scale_x = -scale_x;
    pivot_x = quad.width - pivot_x;
    std::swap(u_left, u_right);
  }
  if (scale_y < 0) {
    scale_y = -scale_y;
    pivot_y = quad.height - pivot_y;
    std::swap(v_top, v_bottom);
  }
  if (quad.scroll_u != 0 || quad.scroll_v != 0) {
    // Whole repeats make no difference to a wrapped texture, so only the fraction is kept: 3.25
    // scrolls by 0.25. Both edges move alike, so the visible part keeps its size.
    float du = std::fmod(quad.scroll_u, 1.0f), dv = std::fmod(quad.scroll_v, 1.0f);
    u_left += du;
    u_right += du;
    v_top += dv;
    v_bottom += dv;
  }
  // The pivot becomes the origin, so the rotation below turns about it without further shifts.
  // Width 10, pivot 2 and scale 3 give edges at -6 and 24.
  float left = -pivot_x * scale_x, right = (quad.width - pivot_x) * scale_x;
  float top = -pivot_y * scale_y, bottom = (quad.height - pivot_y) * scale_y;
  const uint32_t colour = PackColour(tint, alpha);
  const int64_t area = TruncateArea(quad.width * quad.height * scale_x * scale_y);
  // One coordinate outside the texture is enough to need wrapping. Otherwise clamping keeps
  // filtering at an edge from blending in texels of the opposite edge.
  bool clamp = InClampRange(u_left) && InClampRange(u_right) && InClampRange(v_top) && InClampRange(v_bottom);
  const int address_mode = clamp ? kAddressClamp : kAddressWrap;
  const float z = quad.z;
  // A render target has its own size and camera, so the fit to the back buffer does not apply to
  // it.
  const bool corrected = geometry_.aspect_correction && !render_to_texture_;
  // Written straight into the batch: the quad is not built and then copied.
  Vertex* target = ReserveQuad(texture, address_mode);
  // Degrees to radians.
  float angle = quad.angle * 0.017453292f;
  if (angle == 0) {
    // Most sprites are upright: two columns and two rows, no sine, cosine or rotation products.
    float x0 = left + quad.x, x1 = right + quad.x, y0 = top + quad.y, y1 = bottom + quad.y;
    if (corrected) {
      x0 = x0 * geometry_.scale_x + geometry_.offset_x;
      x1 = x1 * geometry_.scale_x + geometry_.offset_x;
      y0 = y0 * geometry_.scale_y + geometry_.offset_y;
      y1 = y1 * geometry_.scale_y + geometry_.offset_y;
    }
    target[0] = Vertex{x0, y0, z, colour, u_left, v_top};
    target[1] = Vertex{x1, y0, z, colour, u_right, v_top};
    target[2] = Vertex{x1, y1, z, colour, u_right, v_bottom};
    target[3] = Vertex{x0, y1, z, colour, u_left, v_bottom};
  } else {
    float xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    const float us[4] = {u_left, u_right, u_right, u_left}, vs[4] = {v_top, v_top, v_bottom, v_bottom};
    float cosine = std::cos(angle), sine = std::sin(angle);
    for (int i = 0; i < 4; ++i) {
      // Rotates about the pivot first and then adds the position; the aspect correction comes
      // last, since it maps finished script coordinates to the back buffer. At 90 degrees the
      // corner (10, 0) turns to (0, 10).
      float x = xs[i] * cosine - ys[i] * sine + quad.x;
      float y = xs[i] * sine + ys[i] * cosine + quad.y;
      if (corrected) {
        x = x * geometry_.scale_x + geometry_.offset_x;
        y = y * geometry_.scale_y + geometry_.offset_y;
      }
      target[i] = Vertex{x, y, z, colour, us[i], vs[i]};
    }
  }
  // Must follow the writing of all four vertices, because without layers this call draws them
  // immediately.
  CommitQuad(texture, address_mode);
  statistics_.drawn_pixel_area = AddArea(statistics_.drawn_pixel_area, area);
}

// AddQuad does not touch the area counter, so code that supplies finished vertices can report
// their area here.
void Renderer::CountDrawnArea(float area) {
  statistics_.drawn_pixel_area = AddArea(statistics_.drawn_pixel_area, TruncateArea(area));
}

// Applies to finished vertices the same mapping DrawImage does itself. It works in place, so
// running it twice on the same vertices would scale and shift them twice.
void Renderer::CorrectForAspect(Vertex* vertices, int count) const {
  if (!geometry_.aspect_correction || render_to_texture_) return;
  for (int i = 0; i < count; ++i) {
    vertices[i].x = vertices[i].x * geometry_.scale_x + geometry_.offset_x;
    vertices[i].y = vertices[i].y * geometry_.scale_y + geometry_.offset_y;
  }
}

void Renderer::AddQuad(const Vertex quad[4], const Texture* texture, int address_mode) {
  Vertex* target = ReserveQuad(texture, address_mode);
  for (int i = 0; i < 4; ++i) target[i] = quad[i];  // four plain moves, not a library copy
  CommitQuad(texture, address_mode);
}

// Counts the quad and gives the place for its four vertices: the end of the current layer, which
// is flushed first when the quad cannot join its batch, or the loose quad when there are no
// layers. CommitQuad draws a loose quad once it is written.
Vertex* Renderer::ReserveQuad(const Texture* texture, int address_mode) {
  ++statistics_.drawn_quads;
  if (layer_count_ == 0) return loose_quad_;
  BatchLayer& layer = layers_[current_layer_];
  TextureHandle handle = texture ? texture->handle : 0;
  // An empty layer takes on any texture and address mode, so only a layer with quads in it can
  // force a flush.
  if (layer.vertex_count > 0 &&
      (handle != layer.handle || address_mode != layer.address_mode ||
       layer.index_count + 6 > kLayerIndexCapacity || layer.vertex_count + 4 > kLayerVertexCapacity))
    Flush(current_layer_);
  // The pointer is read again when the layer is flushed, so the texture has to stay alive until
  // then.
  layer.texture = texture;
  layer.handle = handle;
  layer.address_mode = address_mode;
  // Computed after the possible flush, which sets vertex_count back to 0. The counts then grow
  // before the vertices are written, so no flush may come between ReserveQuad and CommitQuad.
  Vertex* target = layer.vertices.data() + layer.vertex_count;
  layer.vertex_count += 4;
  layer.index_count += 6;
  return target;
}

void Renderer::CommitQuad(const Texture* texture, int address_mode) {
  if (layer_count_ == 0) DrawPrimitives(loose_quad_, 4, kQuadIndices, 6, texture, address_mode);
}

void Renderer::Flush(int highest_layer) {
  // Without layers this is -1 and the loop does not run. Layers are drawn in rising index order,
  // so higher ones land on top of lower ones when depth testing is off.
  int last = std::min(highest_layer, layer_count_ - 1);
  for (int i = 0; i <= last; ++i) {
    BatchLayer& layer = layers_[i];
    if (layer.vertex_count == 0) continue;
    if (scratch_) {  // the layer's vertices are prepared where they are: they are not needed again
      PrepareVertices(layer.vertices.data(), layer.vertices.data(), layer.vertex_count);
      BindTexture(layer.texture);
      backend_->SetAddressMode(layer.address_mode);
      DrawPrepared(layer.vertices.data(), layer.vertex_count, layer.indices.data(), layer.index_count);
    }
    // Emptied even when nothing could be drawn, so that a missing scratch buffer does not let the
    // layer fill up. The index list itself stays, as it is the same for every batch.
    layer.vertex_count = 0;
    layer.index_count = 0;
  }
}

// Draws at once, without flushing the layers; a caller that has quads queued flushes them first if
// they are to appear underneath.
void Renderer::DrawPrimitives(const Vertex* vertices, int vertex_count, const uint16_t* indices,
                              int index_count, const Texture* texture, int address_mode) {
  if (!scratch_ || vertex_count <= 0 || index_count <= 0) return;
  // Rejected as a whole rather than cut short, because the indices could refer to the vertices
  // left out.
  if (vertex_count > kScratchVertexCapacity) {
    ReportWarning(kSource, __LINE__, "DrawPrimitives - %d vertices do not fit the vertex buffer of %d",
                  vertex_count, kScratchVertexCapacity);
    return;
  }
  PrepareVertices(vertices, scratch_.get(), vertex_count);
  BindTexture(texture);
  backend_->SetAddressMode(address_mode);
  DrawPrepared(scratch_.get(), vertex_count, indices, index_count);
}

// The vertices go to `target` in one pass, moved by the camera and with their depth turned into
// the back end's; `source` may be `target` itself.
void Renderer::PrepareVertices(const Vertex* source, Vertex* target, int vertex_count) {
  const float offset_x = camera_offset_x_, offset_y = camera_offset_y_;
  for (int i = 0; i < vertex_count; ++i) {
    const Vertex& v = source[i];
    // The new vertex is complete before it is stored, which is what allows source and target to be
    // the same. Depth runs the other way afterwards: z 0 becomes 200 and z 50 becomes 150.
    target[i] = Vertex{v.x + offset_x, v.y + offset_y, 200.0f - v.z, v.colour, v.u, v.v};
  }
}

void Renderer::DrawPrepared(Vertex* vertices, int vertex_count, const uint16_t* indices, int index_count) {
  backend_->DrawIndexed(vertices, vertex_count, indices, index_count);
  statistics_.drawn_triangles += index_count / 3;
  ++statistics_.draw_calls;
}

void Renderer::DrawPolyline(const float* points, int point_count, uint32_t colour) {
  Flush(kFlushAllLayers);
  if (!scratch_ || point_count < 2) return;
  // A line strip has no indices, so surplus points can simply be cut off, unlike in
  // DrawPrimitives.
  point_count = std::min(point_count, kScratchVertexCapacity);
  for (int i = 0; i < point_count; ++i)
    scratch_[i] = Vertex{points[2 * i], points[2 * i + 1], 0, colour, 0, 0};
  BindTexture(nullptr);
  PrepareVertices(scratch_.get(), scratch_.get(), point_count);
  backend_->DrawLineStrip(scratch_.get(), point_count);
}

// Forces the next BindTexture to reach the back end. Needed wherever the device's binding may have
// changed without BindTexture, as when a render target begins or ends.
void Renderer::InvalidateTextureCache() { bound_handle_ = kNoBoundTexture; }

void Renderer::BindTexture(const Texture* texture) {
  TextureHandle handle = texture ? texture->handle : 0;
  if (handle == bound_handle_) return;
  bound_handle_ = handle;
  backend_->BindTexture(handle, texture ? texture->width : 0, texture ? texture->height : 0);
}

// Sets factors, enable flag and operation together, so no part of the previous mode survives.
// Modes 3 and 4 share their factors and differ only in the operation, sum or maximum; mode 0
// switches blending off.
void Renderer::SetBlendMode(int mode) {
  Flush(kFlushAllLayers);
  switch (mode) {
    case 1:
      backend_->SetBlendFactors(kBlendSrcAlpha, kBlendInvSrcAlpha);
      break;
    case 2:
      backend_->SetBlendFactors(kBlendSrcAlpha, kBlendOne);
      break;
    case 3:
    case 4:
      backend_->SetBlendFactors(kBlendOne, kBlendOne);
      break;
    default:
      backend_->SetBlendFactors(kBlendOne, kBlendZero);
      break;
  }
  backend_->SetBlendEnable(mode != 0);
  backend_->SetBlendOp(mode == 4 ? BlendOp::kMax : BlendOp::kAdd);
}

// Changes the factors alone. The enable flag and the operation stay as SetBlendMode left them, and
// a later SetBlendMode replaces these factors.
void Renderer::SetBlendFunc(int source, int destination) {
  Flush(kFlushAllLayers);
  backend_->SetBlendFactors(source, destination);
}

void Renderer::SetColorMask(const ColourMask& mask) { backend_->SetColorMask(mask); }

void Renderer::SetAlphaTest(int function, int reference) {
  Flush(kFlushAllLayers);
  // A comparison that passes for every pixel needs no test, so it is switched off and the
  // reference is ignored.
  if (function == kAlphaAlways)
    backend_->DisableAlphaTest();
  else
    backend_->SetAlphaFunc(function, reference);
}

void Renderer::SetDepthEnable(bool enabled) {
  Flush(kFlushAllLayers);
  // Without a depth buffer the request stops here and only the flush has taken place.
  if (zbuffer_) backend_->SetDepthTest(enabled);
}

void Renderer::SetCullMode(int mode) {
  Flush(kFlushAllLayers);
  backend_->SetCull(mode == 2 ? CullMode::kBack : mode == 3 ? CullMode::kFront : CullMode::kNone);
}

void Renderer::SetScissor(int x, int y, int width, int height) {
  if (geometry_.aspect_correction && !render_to_texture_) {
    // The rectangle is in the coordinates scripts draw in: it moves with the picture, as every
    // vertex does (DrawImage), into the fitted design area of the back buffer.
    const ScreenGeometry& g = geometry_;
    int left = MapToPixel(x, g.scale_x, g.offset_x), top = MapToPixel(y, g.scale_y, g.offset_y);
    // Both edges are mapped and the width is their difference, so rectangles that touch before the
    // mapping still touch after rounding. With scale 2 and offset 160, x 10 and width 20 give 180
    // to 220, a width of 40. The sum is made in double because x + width could overflow an int.
    int right = MapToPixel(double(x) + width, g.scale_x, g.offset_x);
    int bottom = MapToPixel(double(y) + height, g.scale_y, g.offset_y);
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
  }
  backend_->SetScissorRect(x, y, width, height);
}

void Renderer::DisableScissor() {
  // Quads queued under the rectangle must still be cut by it.
  Flush(kFlushAllLayers);
  backend_->DisableScissor();
}

// The projection goes to the back end at once, but the offsets are added only when vertices are
// prepared. Queued quads would therefore move with the new camera, which is why both render target
// functions flush before they call this.
void Renderer::SetupCamera(float width, float height, float zoom_x, float zoom_y, float centre_x,
                           float centre_y, bool render_target) {
  CameraTarget target = !render_target                             ? CameraTarget::kBackBuffer
                        : backend_->Kind() == BackendKind::kOpenGL ? CameraTarget::kRenderTargetRowsBottomUp
                                                                   : CameraTarget::kRenderTarget;
  CameraView view = BuildCamera(width, height, zoom_x, zoom_y, centre_x, centre_y, target);
  camera_offset_x_ = view.offset_x;
  camera_offset_y_ = view.offset_y;
  backend_->LoadProjection(view.projection);
}

bool Renderer::BeginRenderToTexture(Texture& texture, uint32_t clear_colour) {
  if (!texture.render_buffer)
    ReportError(kSource, __LINE__, "BeginRenderToTexture - texture is not a render target");
  Flush(kFlushAllLayers);
  // Targets do not nest: opening one closes the other. This has to precede the next line, since
  // closing a target may reopen the scene whose state is recorded there.
  EndRenderToTexture();
  scene_open_before_target_ = scene_open_;
  if (scene_open_) {
    backend_->EndScene();
    scene_open_ = false;
  }
  InvalidateTextureCache();
  if (!backend_->BeginRenderTarget(*texture.render_buffer, clear_colour, texture.blank.depth)) {
    // Back to drawing on the screen: BeginFrame opens a scene and restores the back buffer's
    // camera. Clearing the remembered flag leaves nothing for a later EndRenderToTexture to
    // restore.
    BeginFrame();
    scene_open_before_target_ = false;
    return false;
  }
  SetupCamera(float(texture.width), float(texture.height), 1, 1, 0, 0, true);
  render_to_texture_ = true;
  return true;
}

void Renderer::EndRenderToTexture() {
  if (!render_to_texture_) return;
  // Has to run while the target is still active, otherwise the last quads meant for the texture
  // would land on the screen.
  Flush(kFlushAllLayers);
  InvalidateTextureCache();
  backend_->EndRenderTarget();
  // Needed even though BeginFrame sets the same camera, because BeginFrame runs only if a scene
  // was open before the target.
  SetupCamera(float(geometry_.back_width), float(geometry_.back_height), 1, 1, 0, 0, false);
  render_to_texture_ = false;
  if (scene_open_before_target_) BeginFrame();
  scene_open_before_target_ = false;
}

void Renderer::UpdateTexture(Texture& texture, int x, int y, int width, int height, const uint8_t* data,
                             PixelLayout layout) {
  // Goes through the cache so that bound_handle_ still names the bound texture afterwards; in
  // OpenGL an upload writes to whichever texture is bound.
  BindTexture(&texture);
  backend_->UpdateTexture(texture.handle, x, y, width, height, data, layout);
}

// Leaves the texture count and bytes alone, since those describe what exists now and not what one
// frame did.
void Renderer::ResetFrameStatistics() {
  statistics_.drawn_triangles = 0;
  statistics_.drawn_pixel_area = 0;
  statistics_.draw_calls = 0;
  statistics_.drawn_quads = 0;
  statistics_.skipped_quads = 0;
}

void Renderer::CountTextureCreated(int64_t bytes) {
  ++statistics_.allocated_textures;
  statistics_.allocated_texture_bytes += bytes;
}

// The bytes must equal those given to CountTextureCreated for the same texture, or the total
// drifts.
void Renderer::CountTextureReleased(int64_t bytes) {
  --statistics_.allocated_textures;
  statistics_.allocated_texture_bytes -= bytes;
}

// Replaces an existing renderer, and every reference from GetRenderer() to the old one becomes
// invalid. The device is not started until InitRenderer is called.
void CreateRenderer(std::unique_ptr<RenderBackend> backend) {
  g_renderer = std::make_unique<Renderer>(std::move(backend));
}

void DestroyRenderer() { g_renderer.reset(); }

// Lets code that may run without a renderer ask first, because GetRenderer treats a missing one as
// an error.
bool HasRenderer() { return g_renderer != nullptr; }

Renderer& GetRenderer() {
  if (!g_renderer) ReportError(kSource, __LINE__, "The renderer is used before it exists");
  return *g_renderer;
}

}  // namespace brio
