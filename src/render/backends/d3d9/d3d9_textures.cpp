// Direct3D 9 texel formats and pixel copies in and out of locked surfaces.
#include "render/backends/d3d9/d3d9_textures.h"

#include <d3dx9.h>

#include <cstring>

#include "base/engine_config.h"
#include "render/pixel_conversion.h"
#include "render/surface.h"

namespace brio {

// Pixels move between surfaces or plain byte arrays and rectangles the caller has already locked;
// nothing here locks or unlocks. Surface uploads first convert the whole image into a scratch
// vector, then copy it row by row, while the layout writer and the read-back build their texels
// directly. In each path the locked side advances by Pitch and the other side by its own row size.
// Every format chosen here is one that WriteSurfaceTexels can fill.
D3DFORMAT ChooseTextureFormat(bool alpha, bool allow_16bit) {
  bool texels_16bit = allow_16bit && GetEngineConfig().tex_16bit;
  if (alpha) return texels_16bit ? D3DFMT_A4R4G4B4 : D3DFMT_A8R8G8B8;
  return texels_16bit ? D3DFMT_R5G6B5 : D3DFMT_R8G8B8;
}

namespace {

// On false, the output is left unset, so the result must be tested first. D3DFMT_R8G8B8 is absent
// because WriteSurfaceTexels handles it before calling this.
bool ConversionFor(D3DFORMAT format, PixelConversion* conversion) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      *conversion = PixelConversion::kBgra32;
      return true;
    case D3DFMT_X8R8G8B8:
      *conversion = PixelConversion::kBgrx32;
      return true;
    case D3DFMT_R5G6B5:
      *conversion = PixelConversion::kRgb565D3d;
      return true;
    case D3DFMT_A4R4G4B4:
      *conversion = PixelConversion::kArgb4444;
      return true;
    default:
      return false;
  }
}

// Pitch may exceed row_bytes, so a single memcpy of the whole image would skew the rows; any
// padding stays untouched.
void CopyRows(const uint8_t* from, size_t row_bytes, int rows, const D3DLOCKED_RECT& locked) {
  auto* to = static_cast<uint8_t*>(locked.pBits);
  for (int y = 0; y < rows; ++y) std::memcpy(to + size_t(y) * locked.Pitch, from + y * row_bytes, row_bytes);
}

}  // namespace

bool WriteSurfaceTexels(const Surface& surface, D3DFORMAT format, const D3DLOCKED_RECT& locked,
                        std::vector<uint8_t>* scratch) {
  int width = surface.width(), height = surface.height();
  if (format == D3DFMT_R8G8B8) {  // 24-bit texels lie in memory as B, G, R
    ConvertPixels(surface, PixelConversion::kBgrx32, scratch);
    for (int y = 0; y < height; ++y) {
      auto* row = static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
      const uint8_t* source = scratch->data() + size_t(y) * width * 4;
      // Drops the fourth byte of each converted pixel: for x = 2, source bytes 8 to 10 land in row
      // bytes 6 to 8.
      for (int x = 0; x < width; ++x) std::memcpy(row + x * 3, source + x * 4, 3);
    }
    return true;
  }
  PixelConversion conversion;
  if (!ConversionFor(format, &conversion)) return false;
  ConvertPixels(surface, conversion, scratch);
  CopyRows(scratch->data(), size_t(width) * ConvertedPixelSize(conversion), height, locked);
  return true;
}

// The input rows are tightly packed, and pBits is already the rectangle's top-left texel, so no x
// or y offset is added.
void WriteLayoutTexels(const uint8_t* data, int width, int height, PixelLayout layout,
                       const D3DLOCKED_RECT& locked) {
  for (int y = 0; y < height; ++y) {
    uint8_t* to = static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
    switch (layout) {
      case PixelLayout::kRgba:  // already B, G, R, A
        std::memcpy(to, data + size_t(y) * width * 4, size_t(width) * 4);
        break;
      case PixelLayout::kRgb:
        for (int x = 0; x < width; ++x) {
          const uint8_t* from = data + (size_t(y) * width + x) * 3;
          // Red and blue trade places: input 10, 20, 30 is stored as 30, 20, 10, 255.
          uint8_t texel[4] = {from[2], from[1], from[0], 255};
          std::memcpy(to + x * 4, texel, 4);
        }
        break;
      case PixelLayout::kAlpha:
        for (int x = 0; x < width; ++x) {
          // White colour leaves a vertex tint unchanged when multiplied, so only the alpha carries
          // the image.
          uint8_t texel[4] = {255, 255, 255, data[size_t(y) * width + x]};
          std::memcpy(to + x * 4, texel, 4);
        }
        break;
      case PixelLayout::kColourPlusAlpha: {
        // With width 4 a row takes 24 bytes: colour in bytes 0 to 11, alpha pixels in 12 to 23.
        const uint8_t* row = data + size_t(y) * width * 2 * 3;  // w colour pixels, then w alpha pixels
        for (int x = 0; x < width; ++x) {
          const uint8_t* colour = row + x * 3;
          const uint8_t* grey = row + (width + x) * 3;
          uint8_t texel[4] = {colour[2], colour[1], colour[0], uint8_t((grey[0] + grey[1] + grey[2]) / 3)};
          std::memcpy(to + x * 4, texel, 4);
        }
        break;
      }
    }
  }
}

// The format is checked before any write, so false leaves the surface untouched. Its size is not
// checked here: it must hold width × height pixels.
bool ReadBackBufferTexels(const D3DLOCKED_RECT& locked, D3DFORMAT format, int width, int height,
                          Surface* out) {
  bool opaque = format == D3DFMT_X8R8G8B8;
  if (format != D3DFMT_A8R8G8B8 && !opaque && format != D3DFMT_R5G6B5) return false;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
    // Flips the image: with height 480, locked row 0 goes to surface row 479.
    uint8_t* to = out->PixelBytes(0, height - 1 - y);
    for (int x = 0; x < width; ++x, to += 4) {
      if (format == D3DFMT_R5G6B5) {
        uint16_t texel = uint16_t(row[x * 2] | row[x * 2 + 1] << 8);
        // Scaling by 255 / 31 reaches full range, which a plain shift would not: 31 gives 255, 16
        // gives 131.
        to[0] = uint8_t((texel & 0x1F) * 255 / 31);
        to[1] = uint8_t(((texel >> 5) & 0x3F) * 255 / 63);
        to[2] = uint8_t((texel >> 11) * 255 / 31);
        to[3] = 255;
      } else {
        std::memcpy(to, row + x * 4, 4);
        // The X byte of this format has no defined value, so it is overwritten.
        if (opaque) to[3] = 255;
      }
    }
  }
  return true;
}

// Returns string literals, which nobody frees. Success codes are not listed either, so S_OK also
// gives the fallback text.
const char* D3DErrorName(HRESULT result) {
  switch (result) {
    case D3DERR_INVALIDDEVICE:
      return "D3DERR_INVALIDDEVICE";
    case E_OUTOFMEMORY:
      return "E_OUTOFMEMORY";
    case D3DERR_OUTOFVIDEOMEMORY:
      return "D3DERR_OUTOFVIDEOMEMORY";
    case D3DERR_NOTAVAILABLE:
      return "D3DERR_NOTAVAILABLE";
    case D3DERR_INVALIDCALL:
      return "D3DERR_INVALIDCALL";
    case D3DXERR_INVALIDDATA:
      return "D3DXERR_INVALIDDATA";
    default:
      return "Unknown error";
  }
}

}  // namespace brio
