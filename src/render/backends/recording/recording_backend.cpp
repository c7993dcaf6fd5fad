// The recording back end: each operation appends its text to the call list; draws keep their
// vertices and indices, textures their sizes and pixels; read-back yields a known pattern.
#include "render/backends/recording/recording_backend.h"

#include <cstdarg>
#include <cstdio>

#include "render/surface.h"
#include "render/texture_memory.h"

namespace brio {

// The attribute on the declaration counts `this` as argument 1, so the format is argument 2. A
// call whose arguments don't match its format is therefore reported at compile time.
void RecordingBackend::Record(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts text at 255 characters and still terminates it, so an overlong call is recorded
  // shortened.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  calls.emplace_back(text);
}

// Returns copies in call order. The match is on plain text: "BindTexture(1" also finds
// "BindTexture(12)", so include the closing bracket to pick out one handle. An empty prefix
// matches every call.
std::vector<std::string> RecordingBackend::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> matching;
  for (const std::string& call : calls)
    if (call.compare(0, prefix.size(), prefix) == 0) matching.push_back(call);
  return matching;
}

// Forgets only the calls and draws. Textures, the projection, the failure switches, the handle
// counter, the bound texture and the address mode all stay, so a draw made afterwards still
// reports the texture bound before the clearing.
void RecordingBackend::ClearRecord() {
  calls.clear();
  draws.clear();
}

bool RecordingBackend::Init(int back_width, int back_height) {
  // Recorded before the failure switch is looked at, as in the other operations that can fail, so
  // a refused call still appears in the list.
  Record("Init(%d, %d)", back_width, back_height);
  return !fail_init;
}

void RecordingBackend::Shutdown() { Record("Shutdown()"); }
void RecordingBackend::Clear() { Record("Clear()"); }

bool RecordingBackend::BeginScene() {
  Record("BeginScene()");
  return !fail_begin_scene;
}

void RecordingBackend::EndScene() { Record("EndScene()"); }

bool RecordingBackend::Present() {
  Record("Present()");
  return true;
}

void RecordingBackend::LoadProjection(const Matrix4& matrix) {
  // The text carries no matrix values; compare `projection`, which holds just the latest matrix,
  // instead.
  projection = matrix;
  Record("LoadProjection()");
}

void RecordingBackend::SetViewport(int x, int y, int width, int height) {
  Record("SetViewport(%d, %d, %d, %d)", x, y, width, height);
}

void RecordingBackend::SetBlendFactors(int source, int destination) {
  Record("SetBlendFactors(%d, %d)", source, destination);
}

void RecordingBackend::SetBlendEnable(bool enabled) { Record("SetBlendEnable(%d)", enabled); }

void RecordingBackend::SetBlendOp(BlendOp op) {
  // Anything other than max and subtract is written as "add".
  Record("SetBlendOp(%s)", op == BlendOp::kMax ? "max" : op == BlendOp::kSubtract ? "subtract" : "add");
}

void RecordingBackend::SetColorMask(const ColourMask& mask) {
  Record("SetColorMask(%d, %d, %d, %d)", mask.red, mask.green, mask.blue, mask.alpha);
}

void RecordingBackend::SetAlphaFunc(int function, int reference) {
  Record("SetAlphaFunc(%d, %d)", function, reference);
}

void RecordingBackend::DisableAlphaTest() { Record("DisableAlphaTest()"); }
void RecordingBackend::SetDepthTest(bool enabled) { Record("SetDepthTest(%d)", enabled); }

void RecordingBackend::SetCull(CullMode mode) {
  Record("SetCull(%s)", mode == CullMode::kBack ? "back" : mode == CullMode::kFront ? "front" : "none");
}

void RecordingBackend::SetScissorRect(int x, int y, int width, int height) {
  Record("SetScissorRect(%d, %d, %d, %d)", x, y, width, height);
}

void RecordingBackend::DisableScissor() { Record("DisableScissor()"); }

void RecordingBackend::BindTexture(TextureHandle handle, int, int) {
  // Remembered so that each later draw can store the texture in force when it was made. The handle
  // isn't checked against `textures`, and the hardware size is left out of the text.
  bound_ = handle;
  Record("BindTexture(%zu)", size_t(handle));
}

void RecordingBackend::SetAddressMode(int mode) {
  address_mode_ = mode;
  Record("SetAddressMode(%d)", mode);
}

void RecordingBackend::DrawIndexed(Vertex* vertices, int vertex_count, const uint16_t* indices,
                                   int index_count) {
  // The vertices and indices are copied, so the caller may reuse its arrays as soon as the call
  // returns.
  draws.push_back(RecordedDraw{
      {vertices, vertices + vertex_count}, {indices, indices + index_count}, bound_, address_mode_, false});
  Record("DrawIndexed(%d, %d)", vertex_count, index_count);
}

void RecordingBackend::DrawLineStrip(Vertex* vertices, int vertex_count) {
  draws.push_back(RecordedDraw{{vertices, vertices + vertex_count}, {}, bound_, address_mode_, true});
  Record("DrawLineStrip(%d)", vertex_count);
}

TextureHandle RecordingBackend::CreateTextureFromSurface(const Surface& surface, int* hardware_width,
                                                         int* hardware_height) {
  Record("CreateTextureFromSurface(%d, %d, %d)", surface.width(), surface.height(), surface.has_alpha());
  // Leaves before anything is written: the hardware sizes keep the caller's values and no handle
  // number is used up. 0 can stand for failure because handles start at 1.
  if (fail_textures) return 0;
  // Indexing the map creates the entry. The counter moves on only at the return and never goes
  // back, so a released handle is not given out again.
  RecordedTexture& texture = textures[next_handle_];
  texture.width = *hardware_width = surface.width();
  texture.height = *hardware_height = surface.height();
  texture.alpha = surface.has_alpha();
  texture.from_surface = true;
  // An empty surface still gets a live entry and a handle, just with no pixels.
  if (!surface.empty())
    texture.pixels.assign(surface.pixels(), surface.pixels() + size_t(surface.width()) * surface.height());
  return next_handle_++;
}

TextureHandle RecordingBackend::CreateBlankTexture(int width, int height,
                                                   const BlankTextureOptions& options) {
  // `dynamic` and `keep_32bit` survive only in this text; the texture entry doesn't store them.
  Record("CreateBlankTexture(%d, %d, %d, %d, %d, %d)", width, height, options.alpha, options.render_target,
         options.dynamic, options.keep_32bit);
  if (fail_textures) return 0;
  RecordedTexture& texture = textures[next_handle_];
  texture.width = width;
  texture.height = height;
  texture.alpha = options.alpha;
  texture.render_target = options.render_target;
  return next_handle_++;
}

void RecordingBackend::ReleaseTexture(TextureHandle handle) {
  Record("ReleaseTexture(%zu)", size_t(handle));
  textures.erase(handle);
}

void RecordingBackend::UpdateTexture(TextureHandle handle, int x, int y, int width, int height,
                                     const uint8_t* data, PixelLayout layout) {
  Record("UpdateTexture(%zu, %d, %d, %d, %d, %d)", size_t(handle), x, y, width, height, int(layout));
  auto found = textures.find(handle);
  // An update to a handle that isn't live is recorded as a call but changes no texture.
  if (found == textures.end()) return;
  RecordedTexture& texture = found->second;
  ++texture.updates;
  // The order must follow PixelLayout's values. The last layout takes 6 bytes because each pixel
  // has 3 colour bytes and 3 grey bytes holding its alpha: a 4 x 2 update keeps 48 bytes.
  static constexpr size_t kSourceBytesPerPixel[] = {3, 4, 1, 6};  // by layout
  // Null data or a size that isn't positive gives 0 bytes, so nothing is read from `data`. The
  // update is still counted, and `last_update` becomes empty.
  size_t bytes = data && width > 0 && height > 0
                     ? size_t(width) * size_t(height) * kSourceBytesPerPixel[int(layout)]
                     : 0;
  texture.last_update.assign(data, data + bytes);
  texture.last_update_layout = layout;
}

int64_t RecordingBackend::TextureMemory(int width, int height, bool alpha) const {
  // The OpenGL formula is used whatever kind the back end was constructed with.
  return OpenGLTextureMemory(width, height, alpha);
}

std::unique_ptr<RenderBuffer> RecordingBackend::CreateRenderTarget(TextureHandle handle, int width,
                                                                   int height,
                                                                   const BlankTextureOptions& options) {
  Record("CreateRenderTarget(%zu, %d, %d, %d, %d)", size_t(handle), width, height, options.alpha,
         options.depth);
  if (fail_render_targets) return nullptr;
  auto target = std::make_unique<RecordingRenderBuffer>();
  target->width = width;
  target->height = height;
  target->texture = handle;
  target->depth = options.depth;
  return target;
}

bool RecordingBackend::BeginRenderTarget(RenderBuffer& target, uint32_t clear_colour, bool depth) {
  // The cast is unchecked, so `target` must be one made by this class's CreateRenderTarget. The
  // colour is padded to eight hex digits: 0xFF reads "000000FF".
  Record("BeginRenderTarget(%zu, %08X, %d)", size_t(static_cast<RecordingRenderBuffer&>(target).texture),
         clear_colour, depth);
  return !fail_begin_render_target;
}

void RecordingBackend::EndRenderTarget() { Record("EndRenderTarget()"); }

bool RecordingBackend::ReadBackBuffer(const BackBufferRect& rect, Surface* out) {
  Record("ReadBackBuffer(%d, %d, %d, %d)", rect.left, rect.top, rect.right, rect.bottom);
  // On failure `out` is left untouched. On success its own size decides how many pixels are
  // filled; `rect` is only recorded.
  if (fail_read_back) return false;
  // Each pixel says where it came from: B = x, G = y (low bytes), R = 0x7F, A = 0.
  for (int y = 0; y < out->height(); ++y)
    for (int x = 0; x < out->width(); ++x) {
      uint8_t* p = out->PixelBytes(x, y);
      // Only the low byte is kept, so the pattern repeats every 256 pixels: x = 300 gives 44.
      p[0] = uint8_t(x);
      p[1] = uint8_t(y);
      p[2] = 0x7F;
      p[3] = 0;
    }
  return true;
}

// Works on a copy, leaving the recorded draw as it was. With a 640 x 480 back buffer, a recorded
// vertex at (-320, -240, 200) comes back as (0, 0, 0).
std::vector<Vertex> LogicalVertices(const RecordedDraw& draw, int back_width, int back_height) {
  std::vector<Vertex> vertices = draw.vertices;
  for (Vertex& v : vertices) {
    v.x += float(back_width) / 2;
    v.y += float(back_height) / 2;
    // Subtracting from 200 is its own inverse, so the same formula that prepared the depth also
    // restores it.
    v.z = 200 - v.z;
  }
  return vertices;
}

}  // namespace brio
