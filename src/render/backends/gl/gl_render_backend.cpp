// The OpenGL back end: context start-up on the platform's window, the fixed-function state
// mapping, client-array draws, textures, framebuffer-object render targets and read-back.
#include "render/backends/gl/gl_render_backend.h"

#include <utility>

#include "base/engine_config.h"
#include "base/report.h"
#include "base/report_sources.h"
#include "platform/platform.h"
#include "render/backends/gl/gl_error_check.h"
#include "render/backends/gl/gl_render_buffer.h"
#include "render/backends/gl/gl_textures.h"
#include "render/surface.h"
#include "render/texture_memory.h"

namespace brio {
namespace {

constexpr const char* kSource = report_source::kRenderGl;

// Linux has no Direct3D: the `opengl` key is read, and OpenGL draws whatever it says.
void LogOpenGLChoiceOnce() {
  static bool logged = false;
  if (logged || GetEngineConfig().opengl) return;
  logged = true;
  LogMessage("opengl is false, but Direct3D does not exist on %s: the OpenGL renderer is used",
             GetPlatformName());
}

GLenum BlendFactor(int factor) {
  switch (factor) {
    case 1:
      return GL_ZERO;
    case 3:
      return GL_SRC_COLOR;
    case 4:
      return GL_ONE_MINUS_SRC_COLOR;
    case 5:
      return GL_SRC_ALPHA;
    case 6:
      return GL_ONE_MINUS_SRC_ALPHA;
    case 7:
      return GL_DST_ALPHA;
    case 8:
      return GL_ONE_MINUS_DST_ALPHA;
    case 9:
      return GL_DST_COLOR;
    case 10:
      return GL_ONE_MINUS_DST_COLOR;
    default:
      return GL_ONE;  // 2, and the keep value, which OpenGL cannot express
  }
}

GLint AddressMode(int mode) {
  switch (mode) {
    case kAddressClamp:
      return GL_CLAMP_TO_EDGE;
    case kAddressMirror:
      return GL_MIRRORED_REPEAT;
    case kAddressBorder:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_REPEAT;
  }
}

// The vertex colour 0xAARRGGBB lies in memory as B, G, R, A; OpenGL reads R, G, B, A. Answers
// whether every vertex is opaque white.
bool SwapColourBytes(Vertex* vertices, int vertex_count) {
  uint32_t all_bits = ~0u;
  for (int i = 0; i < vertex_count; ++i) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&vertices[i].colour);
    std::swap(bytes[0], bytes[2]);
    all_bits &= vertices[i].colour;
  }
  return all_bits == ~0u;
}

// Opaque white vertices only multiply each texel by one. Such draws take a constant white and use
// the texels as they are, so the colour is not interpolated at all (a software rasteriser then
// does markedly less per pixel and per sprite); the result is the same.
void UseVertexColours(bool from_array) {
  if (from_array) {
    glEnableClientState(GL_COLOR_ARRAY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4ub(255, 255, 255, 255);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  }
}

}  // namespace

GLRenderBackend::~GLRenderBackend() { Shutdown(); }

bool GLRenderBackend::Init(int back_width, int back_height) {
  back_width_ = back_width;
  back_height_ = back_height;
  LogOpenGLChoiceOnce();
  // The platform chose the pixel format (double-buffered RGBA, the depth bits asked for) with the
  // window; what is left of the context steps is the window, the context and making it current.
  Platform& platform = GetPlatform();
  if (!platform.HasMainWindow()) FailInit("OpenGL error: Can't Create A GL Device Context.");
  if (!platform.CreateGLContext()) FailInit("OpenGL error: Can't Create A GL Rendering Context.");
  has_context_ = true;
  if (!glGetString(GL_VERSION)) FailInit("OpenGL error: Can't Create A GL Device Context.");  // not current
  extensions_ = LoadGLExtensions();
  // Presenting waits for the display's refresh with vsync; some displays refuse either
  // interval, which is not an error.
  platform.SetSwapInterval(GetEngineConfig().vsync ? 1 : 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // RGB rows of any width are tightly packed
  SetDrawingDefaults();
  drawing_to_target_ = false;
  bound_texture_ = 0;
  bound_texture_deleted_ = false;
  return true;
}

void GLRenderBackend::FailInit(const char* message, int line) {
  Shutdown();
  ReportError(kSource, line, "%s", message);
}

void GLRenderBackend::SetDrawingDefaults() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

void GLRenderBackend::Shutdown() {
  if (!has_context_) return;
  GetPlatform().DestroyGLContext();
  has_context_ = false;
  extensions_ = GLExtensions();
}

void GLRenderBackend::Clear() {
  glClearColor(0, 0, 0, 1);
  glClearDepth(kClearDepth);  // clamped to the far value
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
}

bool GLRenderBackend::Present() {
  GetPlatform().SwapBuffers();
  return true;
}

void GLRenderBackend::LoadProjection(const Matrix4& projection) {
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection.data());
  glMatrixMode(GL_MODELVIEW);
}

void GLRenderBackend::SetViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void GLRenderBackend::SetBlendFactors(int source, int destination) {
  glBlendFunc(BlendFactor(source), BlendFactor(destination));
}

// Blending stays on: the opaque mode is the one/zero factors.
void GLRenderBackend::SetBlendEnable(bool) { glEnable(GL_BLEND); }

void GLRenderBackend::SetBlendOp(BlendOp op) {
  if (!extensions_.blend_equation) return;
  extensions_.blend_equation(op == BlendOp::kMax        ? GL_MAX
                             : op == BlendOp::kSubtract ? GL_FUNC_SUBTRACT
                                                        : GL_FUNC_ADD);
}

void GLRenderBackend::SetColorMask(const ColourMask& mask) {
  glColorMask(mask.red, mask.green, mask.blue, mask.alpha);
}

void GLRenderBackend::SetAlphaFunc(int function, int reference) {
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_NEVER + function, float(reference) / 255.0f);
}

void GLRenderBackend::DisableAlphaTest() { glDisable(GL_ALPHA_TEST); }

void GLRenderBackend::SetDepthTest(bool enabled) {
  if (enabled)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
}

// Culling "back" removes what is counter-clockwise on screen, as in Direct3D: a sprite (top-left,
// top-right, bottom-right) is a front face. The back buffer's projection turns y over, so that
// is clockwise in OpenGL's window coordinates there, and counter-clockwise in a render target.
void GLRenderBackend::SetCull(CullMode mode) {
  if (mode == CullMode::kNone) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glFrontFace(drawing_to_target_ ? GL_CCW : GL_CW);
  glCullFace(mode == CullMode::kBack ? GL_BACK : GL_FRONT);
}

void GLRenderBackend::SetScissorRect(int x, int y, int width, int height) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, back_height_ - y - height, width, height);
}

void GLRenderBackend::DisableScissor() { glDisable(GL_SCISSOR_TEST); }

void GLRenderBackend::BindTexture(TextureHandle handle, int, int) {
  bound_texture_ = GLuint(handle);
  bound_texture_deleted_ = false;
  glBindTexture(GL_TEXTURE_2D, bound_texture_);
}

void GLRenderBackend::SetAddressMode(int mode) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, AddressMode(mode));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, AddressMode(mode));
}

void GLRenderBackend::DrawIndexed(Vertex* vertices, int vertex_count, const uint16_t* indices,
                                  int index_count) {
  CheckGLError("DIT #1");
  bool all_white = SwapColourBytes(vertices, vertex_count);
  CheckGLError("DIT #2");
  glEnableClientState(GL_VERTEX_ARRAY);
  CheckGLError("DIT #3");
  glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices->x);
  CheckGLError("DIT #4");
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  CheckGLError("DIT #4");
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices->u);
  CheckGLError("DIT #5");
  UseVertexColours(!all_white);
  CheckGLError("DIT #6");
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices->colour);
  CheckGLError("DIT #7");
  glDrawElements(GL_TRIANGLES, index_count, GL_UNSIGNED_SHORT, indices);
}

void GLRenderBackend::DrawLineStrip(Vertex* vertices, int vertex_count) {
  SwapColourBytes(vertices, vertex_count);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices->x);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  UseVertexColours(true);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices->colour);
  glDrawArrays(GL_LINE_STRIP, 0, vertex_count);
}

TextureHandle GLRenderBackend::CreateTextureFromSurface(const Surface& surface, int* hardware_width,
                                                        int* hardware_height) {
  GLuint name = CreateGLTextureFromSurface(surface, &scratch_);
  if (!name) return 0;
  *hardware_width = surface.width();
  *hardware_height = surface.height();
  return FinishTextureCreation(name);
}

TextureHandle GLRenderBackend::CreateBlankTexture(int width, int height, const BlankTextureOptions& options) {
  return FinishTextureCreation(CreateGLBlankTexture(width, height, options));
}

// A new name may be the one of the deleted texture the renderer still believes bound: then that
// belief is true again.
TextureHandle GLRenderBackend::FinishTextureCreation(GLuint name) {
  if (bound_texture_deleted_ && name == bound_texture_) bound_texture_deleted_ = false;
  RestoreTextureBinding();
  return name;
}

void GLRenderBackend::RestoreTextureBinding() {
  glBindTexture(GL_TEXTURE_2D, bound_texture_deleted_ ? 0 : bound_texture_);
}

void GLRenderBackend::ReleaseTexture(TextureHandle handle) {
  GLuint name = GLuint(handle);
  if (!name) return;
  glDeleteTextures(1, &name);
  if (name == bound_texture_) bound_texture_deleted_ = true;
}

void GLRenderBackend::UpdateTexture(TextureHandle handle, int x, int y, int width, int height,
                                    const uint8_t* data, PixelLayout layout) {
  if (width <= 0 || height <= 0 || !data) return;
  CheckGLError("UpdateTexture start");
  BindTexture(handle, 0, 0);
  CheckGLError("GL_UpdateTexture PRE");
  UploadGLTextureRect(x, y, width, height, data, layout, &scratch_);
  CheckGLError("GL_UpdateTexture POST");
  CheckGLError("FLUSH?");
}

int64_t GLRenderBackend::TextureMemory(int width, int height, bool alpha) const {
  return OpenGLTextureMemory(width, height, alpha);
}

// Creating the framebuffer object binds it and the texture; both bindings are put back, so that a
// target being drawn into and the renderer's bound texture are unchanged.
std::unique_ptr<RenderBuffer> GLRenderBackend::CreateRenderTarget(TextureHandle handle, int width, int height,
                                                                  const BlankTextureOptions& options) {
  if (!extensions_.framebuffer.available()) return nullptr;  // the driver has no framebuffer objects
  GLint drawing_framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &drawing_framebuffer);
  auto target = std::make_unique<FBORenderBuffer>(extensions_.framebuffer);
  bool created = target->Init(width, height, options, GLuint(handle));
  extensions_.framebuffer.bind_framebuffer(GL_FRAMEBUFFER_EXT, GLuint(drawing_framebuffer));
  RestoreTextureBinding();
  if (!created) return nullptr;
  return target;
}

bool GLRenderBackend::BeginRenderTarget(RenderBuffer& target, uint32_t clear_colour, bool depth) {
  GLRenderBuffer& buffer =
      static_cast<GLRenderBuffer&>(target);  // every target here is made by this back end
  buffer.Bind();
  glViewport(0, 0, buffer.width, buffer.height);
  SetDrawingDefaults();
  glClearColor(float((clear_colour >> 16) & 0xFF) / 255.0f, float((clear_colour >> 8) & 0xFF) / 255.0f,
               float(clear_colour & 0xFF) / 255.0f, float(clear_colour >> 24) / 255.0f);
  glClearDepth(kClearDepth);
  glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
  drawing_to_target_ = true;
  return true;
}

void GLRenderBackend::EndRenderTarget() {
  if (extensions_.framebuffer.bind_framebuffer)
    extensions_.framebuffer.bind_framebuffer(GL_FRAMEBUFFER_EXT, 0);
  glViewport(0, 0, back_width_, back_height_);
  SetDrawingDefaults();
  drawing_to_target_ = false;
}

bool GLRenderBackend::ReadBackBuffer(const BackBufferRect& rect, Surface* out) {
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0 || out->width() != width || out->height() != height) return false;
  CheckGLError("ReadBackBuffer start");
  glReadPixels(rect.left, back_height_ - rect.bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out->bytes());
  if (CheckGLError("ReadBackBuffer")) return false;
  for (int i = 0; i < width * height; ++i) std::swap(out->bytes()[i * 4], out->bytes()[i * 4 + 2]);
  return true;
}

}  // namespace brio
