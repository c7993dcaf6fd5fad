// compare-golden SCREENSHOT.png GOLDEN.png ACTUAL.png: checks a game's screenshot against its
// golden image (see golden_image.h); exits 0 when it matches, 1 when not (the screenshot is then
// copied to ACTUAL.png), 2 when the screenshot cannot be read.
#include <cstdio>
#include <string>

#include "golden_image.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: compare-golden SCREENSHOT.png GOLDEN.png ACTUAL.png\n");
    return 2;
  }
  brio::testing::ScreenImage screenshot;
  if (!brio::testing::ReadPng(argv[1], &screenshot)) {
    std::fprintf(stderr, "compare-golden: cannot read %s\n", argv[1]);
    return 2;
  }
  brio::testing::GoldenVerdict verdict = brio::testing::CompareWithGolden(screenshot, argv[2], argv[3]);
  if (!verdict.message.empty()) std::printf("%s\n", verdict.message.c_str());
  return verdict.matches ? 0 : 1;
}
