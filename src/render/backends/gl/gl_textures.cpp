// OpenGL texture creation from nothing or from a surface, and the expansions of the alpha-only
// and colour-plus-alpha layouts into RGBA for glTexSubImage2D.
#include "render/backends/gl/gl_textures.h"

#include "base/engine_config.h"
#include "base/report.h"
#include "render/pixel_conversion.h"
#include "render/surface.h"

namespace brio {
namespace {

struct TexelFormat {
  GLint internal_format;
  GLenum format;
  GLenum type;
};

constexpr TexelFormat kRgba32{GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE};
constexpr TexelFormat kRgb24{GL_RGB, GL_RGB, GL_UNSIGNED_BYTE};
constexpr TexelFormat kRgba16{GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
constexpr TexelFormat kRgb16{GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};

GLuint GenerateLinearTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return name;
}

void AllocateLevel0(const TexelFormat& texel, int width, int height, const void* pixels) {
  glTexImage2D(GL_TEXTURE_2D, 0, texel.internal_format, width, height, 0, texel.format, texel.type, pixels);
}

// Layout 2: every pixel white with the source byte as its alpha.
void ExpandAlpha(const uint8_t* alpha, int width, int height, uint8_t* rgba) {
  for (int i = 0; i < width * height; ++i, rgba += 4) {
    rgba[0] = rgba[1] = rgba[2] = 255;
    rgba[3] = alpha[i];
  }
}

// Layout 3: each source row holds `width` colour pixels, then `width` pixels whose grey level is
// the alpha of the colour pixel at the same place.
void ExpandColourPlusAlpha(const uint8_t* source, int width, int height, uint8_t* rgba) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* colour = source + size_t(y) * width * 6;
    const uint8_t* grey = colour + size_t(width) * 3;
    for (int x = 0; x < width; ++x, colour += 3, grey += 3, rgba += 4) {
      rgba[0] = colour[0];
      rgba[1] = colour[1];
      rgba[2] = colour[2];
      rgba[3] = uint8_t((grey[0] + grey[1] + grey[2]) / 3);
    }
  }
}

}  // namespace

GLuint CreateGLBlankTexture(int width, int height, const BlankTextureOptions& options) {
  GLuint name = GenerateLinearTexture();
  bool sixteen_bit = GetEngineConfig().tex_16bit && !options.render_target && !options.keep_32bit;
  const TexelFormat& texel =
      sixteen_bit ? (options.alpha ? kRgba16 : kRgb16) : (options.alpha ? kRgba32 : kRgb24);
  LogMessage("GL_CreateBlankTexture: %d x %d (internal %d format %d type %d)", width, height,
             texel.internal_format, int(texel.format), int(texel.type));
  AllocateLevel0(texel, width, height, nullptr);
  return name;
}

GLuint CreateGLTextureFromSurface(const Surface& surface, std::vector<uint8_t>* scratch) {
  GLuint name = GenerateLinearTexture();
  bool alpha = surface.has_alpha();
  if (surface.empty()) {
    // An image that could not be decoded still gets its texture, of no texels, so that it draws
    // nothing instead of stopping the game.
    AllocateLevel0(kRgba32, 0, 0, nullptr);
  } else if (GetEngineConfig().tex_16bit) {
    ConvertPixels(surface, alpha ? PixelConversion::kRgba4444 : PixelConversion::kRgb565, scratch);
    AllocateLevel0(alpha ? kRgba16 : kRgb16, surface.width(), surface.height(), scratch->data());
  } else if (alpha) {
    AllocateLevel0(kRgba32, surface.width(), surface.height(), surface.bytes());
  } else {
    ConvertPixels(surface, PixelConversion::kRgb24, scratch);
    AllocateLevel0(kRgb24, surface.width(), surface.height(), scratch->data());
  }
  return name;
}

void UploadGLTextureRect(int x, int y, int width, int height, const uint8_t* data, PixelLayout layout,
                         std::vector<uint8_t>* scratch) {
  const uint8_t* pixels = data;
  GLenum format = GL_RGBA;
  switch (layout) {
    case PixelLayout::kRgb:
      format = GL_RGB;
      break;
    case PixelLayout::kRgba:
      break;
    case PixelLayout::kAlpha:
      scratch->resize(size_t(width) * height * 4);
      ExpandAlpha(data, width, height, scratch->data());
      pixels = scratch->data();
      break;
    case PixelLayout::kColourPlusAlpha:
      scratch->resize(size_t(width) * height * 4);
      ExpandColourPlusAlpha(data, width, height, scratch->data());
      pixels = scratch->data();
      break;
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
}

}  // namespace brio
