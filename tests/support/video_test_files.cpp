// Numbered test videos made by ffmpeg's lavfi sources and the geq filter, and the path of the
// third-party inputs.
#include "video_test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "test_support.h"

namespace brio::testing {
namespace {

// The numbered colour of frame N in ffmpeg's expression language (commas escaped for the graph).
const char* kRedOfFrame = "16*mod(N\\,16)+8";
const char* kGreenOfFrame = "16*mod(floor(N/16)\\,16)+8";

std::string ColourExpression(const NumberedVideo& video, const std::string& number_colour) {
  if (!video.alpha_right_half) return number_colour;
  // Right of the middle: 85 × the band, in four equal bands.
  return "if(lt(X\\,W/2)\\," + number_colour + "\\,85*floor(4*(X-W/2)/(W/2)))";
}

}  // namespace

void MakeNumberedVideo(const std::string& path, const NumberedVideo& video) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string source =
      "color=c=black:s=" + std::to_string(video.width) + "x" + std::to_string(video.height) +
      ":r=" + std::to_string(video.rate) + ",format=rgb24,geq=r='" + ColourExpression(video, kRedOfFrame) +
      "':g='" + ColourExpression(video, kGreenOfFrame) + "':b='" + ColourExpression(video, "128") + "'";
  std::string arguments = "-f lavfi -i \"" + source + "\" -frames:v " + std::to_string(video.frames) +
                          " -c:v libtheora -q:v 10 -pix_fmt " + video.pixel_format +
                          " -fflags +bitexact -flags:v +bitexact";
  MakeFileWithTool(arguments,
                   "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " '" + path + "'", path);
}

void NumberColour(int number, uint8_t rgb[3]) {
  rgb[0] = uint8_t(16 * (number % 16) + 8);
  rgb[1] = uint8_t(16 * (number / 16 % 16) + 8);
  rgb[2] = 128;
}

int FrameNumberOfColour(const uint8_t* rgb) {
  int low = rgb[0] / 16, high = rgb[1] / 16;  // the nearest number colour of each channel
  uint8_t expected[3];
  NumberColour(high * 16 + low, expected);
  for (int i = 0; i < 3; ++i) {
    if (std::abs(int(rgb[i]) - int(expected[i])) > 6) return -1;
  }
  return high * 16 + low;
}

std::string TestAssetPath(const std::string& relative) {
  return std::string(BRIO_TEST_ASSETS "/") + relative;
}

}  // namespace brio::testing
