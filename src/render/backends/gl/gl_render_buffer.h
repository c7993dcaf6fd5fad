// GLRenderBuffer, the OpenGL render-target object of a render-target texture, and its one
// implementation FBORenderBuffer: a framebuffer object drawing into the texture.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>  // Windows' gl.h stops at OpenGL 1.1

#include "render/backends/gl/gl_extensions.h"
#include "render/texture.h"

namespace brio {

class GLRenderBuffer : public RenderBuffer {
 public:
  ~GLRenderBuffer() override = default;
  virtual bool Init(int width, int height, const BlankTextureOptions& options, GLuint texture) = 0;
  virtual void Release() = 0;
  virtual void Bind() = 0;
  virtual void Unbind() = 0;
};

class FBORenderBuffer final : public GLRenderBuffer {
 public:
  explicit FBORenderBuffer(const FramebufferFunctions& functions) : gl_(functions) {}
  ~FBORenderBuffer() override { Release(); }
  FBORenderBuffer(const FBORenderBuffer&) = delete;
  FBORenderBuffer& operator=(const FBORenderBuffer&) = delete;

  // Attaches `texture` as the colour buffer, and a 16-bit depth buffer when `options.depth`. False
  // when the driver has no framebuffer objects. Leaves no framebuffer, renderbuffer or texture bound.
  bool Init(int width, int height, const BlankTextureOptions& options, GLuint texture) override;
  void Release() override;
  void Bind() override;
  void Unbind() override;

 private:
  FramebufferFunctions gl_;
  GLuint framebuffer_ = 0;
  GLuint depth_buffer_ = 0;  // 0 when the target has no depth
};

}  // namespace brio
