// Texture: the record of one hardware texture (a file, an atlas, a blank texture or a render
// target) shared by the texture manager, which owns it, and the renderer, which draws with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace brio {

// A back end's texture: a GL texture name or a Direct3D texture object. 0 is no texture.
using TextureHandle = std::uintptr_t;

// The back end's render-target object of a render-target texture (a framebuffer object in GL).
class RenderBuffer {
 public:
  virtual ~RenderBuffer() = default;
  int width = 0;
  int height = 0;
};

// Which file a texture was made from: the extension's place in the image-file search order.
enum class TextureFormat { kDds = 0, kPng = 1, kJpg = 2, kTga = 3, kBmp = 4, kNone = 6 };

// How a blank texture is made (designated initialisers name what is asked for); a blank texture's
// record keeps them for making it again after the renderer is rebuilt.
struct BlankTextureOptions {
  bool alpha = false;          // an alpha channel
  bool depth = false;          // a render target with a depth buffer
  bool render_target = false;  // something to draw into
  bool dynamic = false;        // re-created empty after a device reset
  bool keep_32bit = false;     // never takes 16-bit texels
};

struct Texture {
  uint32_t id = 0;      // hash of the path
  std::string path;     // file path, the atlas name of the database, or "unnamed"
  bool loaded = false;  // a hardware texture exists
  int width = 0;        // hardware size, after enlargement to powers of two
  int height = 0;
  int64_t memory = 0;  // bytes of hardware memory
  TextureHandle handle = 0;
  std::unique_ptr<RenderBuffer> render_buffer;  // set only for render targets
  BlankTextureOptions blank;                    // what a blank texture was made as
  TextureFormat format = TextureFormat::kNone;
  int ref_count = 0;  // image handles and holders referring to it
};

}  // namespace brio
