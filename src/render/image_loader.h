// Image decoding: the decoder interface IImageParser, its stb_image implementation STBParser,
// and LoadImage, which reads an image file through storage and decodes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brio {

// The largest width or height of an image the engine decodes: the largest texture side the
// back ends are asked to create. Larger images are refused before any pixel is decoded.
inline constexpr int kMaxImageSide = 8192;

struct DecodedImage {
  std::vector<uint32_t> pixels;  // width × height pixels, bytes R, G, B, A, top row first
  bool has_alpha = false;
  int width = 0;
  int height = 0;
};

class IImageParser {
 public:
  virtual ~IImageParser() = default;
  // Leaves `out` empty when the bytes cannot be decoded.
  virtual void Parse(const uint8_t* data, int size, DecodedImage* out) = 0;
};

// Decodes PNG, JPEG (baseline), BMP, TGA and the other formats stb_image reads, at the file's own
// channel count: 4 channels keep their alpha, 3 get alpha 255, 1 (grey) becomes (g, g, g, g).
class STBParser final : public IImageParser {
 public:
  void Parse(const uint8_t* data, int size, DecodedImage* out) override;
};

// Reads `path` (normalised) from the first container holding it and decodes it; false, with
// `out` empty, when no container holds it or it cannot be decoded.
bool LoadImage(const std::string& path, DecodedImage* out);

}  // namespace brio
