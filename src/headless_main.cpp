// The process entry of brio-headless: a game run on the deterministic platform for a fixed number
// of frames with scripted input (see the README's "Running a game headless").
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless_driver.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  brio::HeadlessOptions options;
  std::string error;
  if (!brio::ParseHeadlessOptions(args, &options, &error)) {
    std::fprintf(stderr,
                 "brio-headless: %s\nusage: brio-headless [--frames=N] [--step=MS] "
                 "[--input=FILE] [--gl] [engine arguments]\n",
                 error.c_str());
    return 2;
  }
  return brio::RunHeadless(options);
}
