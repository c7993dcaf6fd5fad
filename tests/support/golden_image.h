// Golden images: a picture compared with its expected PNG within a small tolerance, or stored as
// the new expected PNG on request. The GL unit tests and the example games' screenshots share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brio::testing {

// Pixels top row first, bytes R, G, B, A.
struct ScreenImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint32_t At(int x, int y) const;  // 0xAARRGGBB
};

// Reads a PNG file as RGBA; false when it cannot be read.
bool ReadPng(const std::string& path, ScreenImage* image);
// Writes the image as an opaque PNG (the back buffer's alpha is not part of the picture).
bool WritePng(const std::string& path, const ScreenImage& image);

struct GoldenVerdict {
  bool matches = false;
  std::string message;  // why not, or what was written
};

// With the environment variable BRIO_UPDATE_GOLDENS=1 the image is written as the new golden
// file; otherwise it must match that file: at most 0.5% of the pixels may differ, by more than 4
// in some colour channel (alpha is not compared). A picture that does not match is written to
// `actual_path`, which the message names, to be looked at.
GoldenVerdict CompareWithGolden(const ScreenImage& image, const std::string& golden_path,
                                const std::string& actual_path);

}  // namespace brio::testing
