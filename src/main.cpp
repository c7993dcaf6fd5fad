// The process entry of the brio executable: the engine on the SDL platform.
#include <string_view>
#include <vector>

#include "app/main_entry.h"
#include "platform/sdl/sdl_platform.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  brio::SdlPlatform platform;
  brio::SetPlatform(&platform);
  int exit_code = brio::RunBrio(args);
  brio::SetPlatform(nullptr);
  return exit_code;
}
