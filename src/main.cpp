// The process entry of the brio executable: the engine on the SDL platform, drawing through
// OpenGL.
#include <memory>
#include <string_view>
#include <vector>

#include "app/main_entry.h"
#include "platform/sdl/sdl_platform.h"
#include "render/backends/gl/gl_render_backend.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  brio::SdlPlatform platform;
  brio::SetPlatform(&platform);
  int exit_code = brio::RunBrio(args, [] { return std::make_unique<brio::GLRenderBackend>(); });
  brio::SetPlatform(nullptr);
  return exit_code;
}
