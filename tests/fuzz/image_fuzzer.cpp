// Fuzz target: arbitrary bytes through the engine's image decode path (STBParser), then the
// surface work a decoded image goes through on its way to a texture (padding, texel conversions).
#include <stb_image.h>

#include <cstddef>
#include <cstdint>

#include "render/image_loader.h"
#include "render/pixel_conversion.h"
#include "render/surface.h"
#include "render/texture_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  // Keep each run fast: large (but legal) images only cost time, not coverage.
  int width = 0, height = 0, channels = 0;
  if (stbi_info_from_memory(data, int(size), &width, &height, &channels) &&
      int64_t(width) * height > (1 << 20))
    return 0;
  brio::DecodedImage image;
  brio::STBParser().Parse(data, int(size), &image);
  brio::Surface surface;
  surface.Adopt(image.width, image.height, std::move(image.pixels), image.has_alpha);
  brio::PadToPowerOfTwo(&surface);
  std::vector<uint8_t> texels;
  brio::SetDithering16Bit(size % 2 == 0);
  brio::ConvertPixels(surface, brio::PixelConversion::kRgba4444, &texels);
  brio::ConvertPixels(surface, brio::PixelConversion::kRgb24, &texels);
  return 0;
}
