// The framebuffer-object render target: creation with its optional depth buffer, binding, release.
#include "render/backends/gl/gl_render_buffer.h"

namespace brio {

bool FBORenderBuffer::Init(int target_width, int target_height, const BlankTextureOptions& options,
                           GLuint texture) {
  if (!gl_.available()) return false;
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.gen_framebuffers(1, &framebuffer_);
  gl_.bind_framebuffer(GL_FRAMEBUFFER_EXT, framebuffer_);
  gl_.framebuffer_texture_2d(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
  if (options.depth) {
    gl_.gen_renderbuffers(1, &depth_buffer_);
    gl_.bind_renderbuffer(GL_RENDERBUFFER_EXT, depth_buffer_);
    gl_.renderbuffer_storage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT16, target_width, target_height);
    gl_.framebuffer_renderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depth_buffer_);
  }
  gl_.bind_framebuffer(GL_FRAMEBUFFER_EXT, 0);
  gl_.bind_renderbuffer(GL_RENDERBUFFER_EXT, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  width = target_width;
  height = target_height;
  return true;
}

// Deleting a bound object unbinds it; other bindings (the texture the renderer has bound, another
// target being drawn into) stay as they are.
void FBORenderBuffer::Release() {
  if (!framebuffer_) return;
  gl_.delete_framebuffers(1, &framebuffer_);
  framebuffer_ = 0;
  if (depth_buffer_) gl_.delete_renderbuffers(1, &depth_buffer_);
  depth_buffer_ = 0;
}

void FBORenderBuffer::Bind() { gl_.bind_framebuffer(GL_FRAMEBUFFER_EXT, framebuffer_); }

void FBORenderBuffer::Unbind() { gl_.bind_framebuffer(GL_FRAMEBUFFER_EXT, 0); }

}  // namespace brio
