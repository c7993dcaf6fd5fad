// Golden images: reading and writing PNG files through stb, and the tolerant comparison of a
// picture with its expected file.
#include "golden_image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <memory>

namespace brio::testing {

// Packs the pixel as 0xAARRGGBB: red 1, green 2, blue 3, alpha 255 gives 0xFF010203. The
// coordinates are not checked, so they must lie inside the picture.
uint32_t ScreenImage::At(int x, int y) const {
  const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
  return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

bool ReadPng(const std::string& path, ScreenImage* image) {
  int width = 0, height = 0, channels = 0;
  // The final 4 asks stb for RGBA whatever the file holds, so the size computed below holds for
  // grey and RGB files too.
  std::unique_ptr<uint8_t, void (*)(void*)> pixels(stbi_load(path.c_str(), &width, &height, &channels, 4),
                                                   stbi_image_free);
  // On failure `image` keeps what it held.
  if (!pixels) return false;
  image->width = width;
  image->height = height;
  image->rgba.assign(pixels.get(), pixels.get() + size_t(width) * height * 4);
  return true;
}

bool WritePng(const std::string& path, const ScreenImage& image) {
  std::vector<uint8_t> rgba = image.rgba;
  // Saved pictures are made opaque, in a copy so that the caller's alpha stays; the comparison
  // does not look at alpha either.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, rgba.data(), image.width * 4) != 0;
}

namespace {

// The pixels that differ by more than 4 in some colour channel.
int CountDifferingPixels(const ScreenImage& a, const ScreenImage& b) {
  // Both pictures must have the same size, since one offset indexes both; CompareWithGolden checks
  // that first.
  int differing = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    for (int channel = 0; channel < 3; ++channel)
      if (std::abs(int(a.rgba[i + channel]) - int(b.rgba[i + channel])) > 4) {
        ++differing;
        // A pixel counts once, however many of its channels differ.
        break;
      }
  return differing;
}

// Writes the file as a side effect of building the message, so the actual picture appears only
// where a failure text calls this.
std::string Written(const std::string& path, const ScreenImage& image) {
  return WritePng(path, image) ? path : "(it could not be written to " + path + ")";
}

}  // namespace

GoldenVerdict CompareWithGolden(const ScreenImage& image, const std::string& golden_path,
                                const std::string& actual_path) {
  const char* update = std::getenv("BRIO_UPDATE_GOLDENS");
  // In update mode the picture becomes the golden image without any comparison, and counts as a
  // match once written.
  if (update && std::string(update) == "1") {
    if (!WritePng(golden_path, image)) return {false, "could not write " + golden_path};
    return {true, "wrote " + golden_path};
  }
  ScreenImage golden;
  if (!ReadPng(golden_path, &golden)) {
    return {false, "no golden image " + golden_path + " (BRIO_UPDATE_GOLDENS=1 writes it); this run drew " +
                       Written(actual_path, image)};
  }
  if (golden.width != image.width || golden.height != image.height) {
    return {false, golden_path + " is " + std::to_string(golden.width) + " x " +
                       std::to_string(golden.height) + ", this run drew " + std::to_string(image.width) +
                       " x " + std::to_string(image.height) + ": " + Written(actual_path, image)};
  }
  int differing = CountDifferingPixels(golden, image);
  // Up to one pixel in 200 may differ, rounded down: 800 x 600 allows 2400, so 2401 fails, and a
  // picture under 200 pixels allows none.
  if (differing <= image.width * image.height / 200) return {true, ""};
  return {false, golden_path + ": " + std::to_string(differing) + " pixels differ; this run drew " +
                     Written(actual_path, image)};
}

}  // namespace brio::testing
