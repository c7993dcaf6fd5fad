// The process entry of brio-headless: a game run on the deterministic platform for a fixed number
// of frames with scripted input (see the README's "Running a game headless"). It draws through
// OpenGL on a hidden window with --gl, otherwise into the recording back end.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/headless_driver.h"
#include "render/backends/gl/gl_render_backend.h"
#include "render/backends/recording/recording_backend.h"

namespace {

std::unique_ptr<brio::RenderBackend> MakeGLBackend() { return std::make_unique<brio::GLRenderBackend>(); }
std::unique_ptr<brio::RenderBackend> MakeRecordingBackend() {
  return std::make_unique<brio::RecordingBackend>();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  brio::HeadlessOptions options;
  std::string error;
  if (!brio::ParseHeadlessOptions(args, &options, &error)) {
    std::fprintf(
        stderr,
        "brio-headless: %s\nusage: brio-headless [--frames=N] [--step=MS] [--input=FILE] [--gl]\n"
        "                     [--screenshot=FRAME[,FRAME...]] [--audio-out=FILE.wav] [engine arguments]\n",
        error.c_str());
    return 2;
  }
  return brio::RunHeadless(options, options.real_gl ? MakeGLBackend : MakeRecordingBackend);
}
