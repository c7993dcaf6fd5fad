// The process entry of brio.exe: the engine on the Win32 platform, drawing through Direct3D 9, or
// through OpenGL on a WGL context when `opengl` is set.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_entry.h"
#include "base/engine_config.h"
#include "platform/win32/win32_platform.h"
#include "render/backends/d3d9/d3d9_render_backend.h"
#include "render/backends/gl/gl_render_backend.h"

namespace {

// Called once the configuration has been read.
std::unique_ptr<brio::RenderBackend> MakeBackend() {
  if (brio::GetEngineConfig().opengl) return std::make_unique<brio::GLRenderBackend>();
  return std::make_unique<brio::D3D9RenderBackend>();
}

}  // namespace

int main() {
  std::vector<std::string> arguments = brio::GetCommandLineArguments();
  std::vector<std::string_view> args(arguments.begin(), arguments.end());
  brio::Win32Platform platform;
  brio::SetPlatform(&platform);
  int exit_code = brio::RunBrio(args, MakeBackend);
  brio::SetPlatform(nullptr);
  return exit_code;
}
