// STBParser over stb_image (the implementation comes from Debian's libstb) and LoadImage over
// the storage chain. Progressive JPEGs and oversized images are refused up front.
#include "render/image_loader.h"

#include <stb_image.h>

#include <cstring>
#include <memory>

#include "base/report.h"
#include "base/report_sources.h"
#include "storage/path.h"
#include "storage/storage.h"

namespace brio {
namespace {

constexpr const char* kSource = report_source::kImageLoader;

void WarnUndecodable() {
  ReportWarning(kSource, __LINE__,
                "Problems loading image.\nIf this is a progressive JPEG, then they're not supported.");
}

// Walks the JPEG marker segments up to the start of the scan, looking for a progressive frame
// header (SOF2, SOF6, SOF10 or SOF14). Anything that is not a well-formed JPEG answers false.
bool IsProgressiveJpeg(const uint8_t* data, int size) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  int at = 2;
  while (at + 4 <= size) {
    if (data[at] != 0xFF) return false;
    uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE) return true;
    if (marker == 0xDA || marker == 0xD9) return false;          // start of scan, end of image
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      at += 2;
      continue;
    }
    int length = (data[at + 2] << 8) | data[at + 3];
    if (length < 2) return false;
    at += 2 + length;
  }
  return false;
}

// Copies stb's pixels of `channels` bytes each into R, G, B, A pixels.
std::vector<uint32_t> ExpandPixels(const uint8_t* decoded, size_t count, int channels) {
  std::vector<uint32_t> pixels(count);
  if (count == 0) return pixels;
  uint8_t* out = reinterpret_cast<uint8_t*>(pixels.data());
  if (channels == 4) {
    std::memcpy(out, decoded, count * 4);
    return pixels;
  }
  for (size_t i = 0; i < count; ++i, out += 4) {
    if (channels == 3) {
      std::memcpy(out, decoded + i * 3, 3);
      out[3] = 255;
    } else {
      out[0] = out[1] = out[2] = out[3] = decoded[i];
    }
  }
  return pixels;
}

}  // namespace

void STBParser::Parse(const uint8_t* data, int size, DecodedImage* out) {
  *out = DecodedImage();
  int width = 0, height = 0, channels = 0;
  if (!data || size <= 0 || IsProgressiveJpeg(data, size) ||
      !stbi_info_from_memory(data, size, &width, &height, &channels)) {
    WarnUndecodable();
    return;
  }
  if (width > kMaxImageSide || height > kMaxImageSide) {
    ReportWarning(kSource, __LINE__,
                  "Image of %d x %d pixels is too large: the largest side a texture takes is %d.", width,
                  height, kMaxImageSide);
    return;
  }
  std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
      stbi_load_from_memory(data, size, &width, &height, &channels, 0), stbi_image_free);
  if (!decoded) {
    WarnUndecodable();
    return;
  }
  if (channels != 1 && channels != 3 && channels != 4) {
    ReportWarning(kSource, __LINE__, "Invalid image - must be 8 bit, 24 bit or 24 bit + alpha.");
    return;
  }
  out->pixels = ExpandPixels(decoded.get(), size_t(width) * size_t(height), channels);
  out->width = width;
  out->height = height;
  out->has_alpha = channels == 4;
}

bool LoadImage(const std::string& path, DecodedImage* out) {
  *out = DecodedImage();
  int size = 0;
  std::unique_ptr<char[]> data(GetStorage().TryLoadFile(NormalizePath(path), &size));
  if (!data) return false;
  auto parser = std::make_unique<STBParser>();
  parser->Parse(reinterpret_cast<const uint8_t*>(data.get()), size, out);
  return !out->pixels.empty();
}

}  // namespace brio
