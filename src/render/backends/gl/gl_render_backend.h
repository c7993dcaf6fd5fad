// GLRenderBackend: the renderer's back end on fixed-function OpenGL 1.x over the platform's GL
// context, with client-side vertex arrays and framebuffer objects for render targets.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>  // Windows' gl.h stops at OpenGL 1.1

#include <cstdint>
#include <memory>
#include <vector>

#include "render/backends/gl/gl_extensions.h"
#include "render/render_backend.h"

namespace brio {

class GLRenderBackend final : public RenderBackend {
 public:
  GLRenderBackend() = default;
  ~GLRenderBackend() override;
  GLRenderBackend(const GLRenderBackend&) = delete;
  GLRenderBackend& operator=(const GLRenderBackend&) = delete;

  BackendKind Kind() const override { return BackendKind::kOpenGL; }
  // Fatal errors (source "render_gl") when the platform has no window or cannot make a context.
  bool Init(int back_width, int back_height) override;
  void Shutdown() override;
  void Clear() override;
  bool BeginScene() override { return true; }
  void EndScene() override {}
  bool Present() override;
  bool IsDeviceLost() const override { return false; }  // an OpenGL context keeps its contents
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
  [[noreturn]] void FailInit(const char* message, int line = __builtin_LINE());
  void SetDrawingDefaults();
  TextureHandle FinishTextureCreation(GLuint name);
  void RestoreTextureBinding();

  bool has_context_ = false;
  int back_width_ = 0, back_height_ = 0;
  GLExtensions extensions_;
  bool drawing_to_target_ = false;  // a render target is bound instead of the back buffer
  std::vector<uint8_t> scratch_;    // converted and expanded pixels, kept between uploads

  // The texture the renderer last bound. Creating a texture binds it, and deleting the bound one
  // unbinds it, behind the renderer's bound-texture cache: the binding the cache believes in is
  // put back after each creation.
  GLuint bound_texture_ = 0;
  bool bound_texture_deleted_ = false;
};

}  // namespace brio
