// Test videos: Ogg Theora files made by ffmpeg whose frames carry their own number as a colour,
// so that the frame a test sees can be read back from its pixels, and the third-party inputs
// made by ../shared/assets-src (the Debian videos among them).
#pragma once

#include <cstdint>
#include <string>

namespace brio::testing {

struct NumberedVideo {
  int width = 64, height = 48;  // of the whole frame (both halves with alpha_right_half)
  int frames = 48;
  int rate = 24;
  std::string pixel_format = "yuv420p";  // yuv420p, yuv422p or yuv444p
  // The left half carries the number; the right half four grey bands 0, 85, 170, 255 from left
  // to right: the alpha of the engine's alpha-in-the-right-half layout.
  bool alpha_right_half = false;
};

// Writes the video with ffmpeg (libtheora, high quality); a failed command fails the test.
void MakeNumberedVideo(const std::string& path, const NumberedVideo& video);

// The colour of frame `number` (0..255): red 16 × (n mod 16) + 8, green 16 × (n / 16) + 8,
// blue 128.
void NumberColour(int number, uint8_t rgb[3]);
// The frame number a decoded colour stands for, or -1 when it is no such colour (more than 6 off).
int FrameNumberOfColour(const uint8_t* rgb);

// The grey of alpha band `band` (0..3) of the right half.
inline int AlphaBandGrey(int band) { return 85 * band; }

// A file of the third-party test inputs (made once per build tree by the make_test_assets test).
std::string TestAssetPath(const std::string& relative);

}  // namespace brio::testing
