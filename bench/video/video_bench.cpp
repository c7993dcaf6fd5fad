// The engine's side of the video benchmark, for one Ogg Theora file under X with Mesa:
//   1. each step of a frame on one thread, per frame: Theora decoding, conversion to RGB, and the
//      upload into the video's texture (glTexSubImage2D, finished with glFinish);
//   2. real-time playback through the VideoPlayer, drawn fullscreen in a loop paced at 60 Hz: the
//      process CPU time (every thread) per video frame, less that of the same loop drawing a still
//      picture of the same size (alternating two-second windows, WINDOWS of each), and the frames
//      shown and dropped.
// Prints one line: "video file=.. size=WxH decode_ms=.. convert_ms=.. upload_ms=.. step_sum_ms=..
// cpu_per_frame_ms=.. shown=.. dropped=..".
#include <GL/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "render/backends/gl/gl_render_backend.h"
#include "render/renderer.h"
#include "render/texture_manager.h"
#include "storage/storage.h"
#include "video/theora_stream.h"
#include "video/video_manager.h"
#include "video/video_player.h"

namespace brio {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindowSeconds = 2;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct StepTimes {
  int width = 0, height = 0;
  double frames_per_second = 0;
  double decode_ms = 0, convert_ms = 0, upload_ms = 0;
};

// Decodes the whole file on this thread, timing each step of each frame that brings a picture.
StepTimes TimeSteps(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  VideoMemorySource source(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  TheoraStream stream;
  if (!stream.Open(&source, VideoLimits{})) {
    std::fprintf(stderr, "video_bench: %s: %s\n", path.c_str(), stream.error().c_str());
    std::exit(1);
  }
  const PictureRegion& picture = stream.format().picture;
  StepTimes times;
  times.width = picture.width;
  times.height = picture.height;
  times.frames_per_second = stream.format().frames_per_second;
  std::vector<uint8_t> rgb(size_t(picture.width) * picture.height * 3);
  Texture* texture = GetTextureManager().CreateBlankTexture(picture.width, picture.height,
                                                            {.dynamic = true, .keep_32bit = true});
  std::vector<double> decode, convert, upload;
  for (;;) {
    Clock::time_point start = Clock::now();
    TheoraStream::FrameKind kind = stream.DecodeFrame();
    Clock::time_point decoded = Clock::now();
    if (kind == TheoraStream::FrameKind::kEnd) break;
    if (kind != TheoraStream::FrameKind::kPicture) continue;
    ConvertPicture(stream.Picture(), picture, VideoPixelFormat::kRgb, rgb.data());
    Clock::time_point converted = Clock::now();
    GetRenderer().UpdateTexture(*texture, 0, 0, picture.width, picture.height, rgb.data(), PixelLayout::kRgb);
    glFinish();
    Clock::time_point uploaded = Clock::now();
    decode.push_back(Milliseconds(decoded - start));
    convert.push_back(Milliseconds(converted - decoded));
    upload.push_back(Milliseconds(uploaded - converted));
  }
  GetTextureManager().ReleaseReference(texture);
  times.decode_ms = Median(decode);
  times.convert_ms = Median(convert);
  times.upload_ms = Median(upload);
  return times;
}

// One frame of the paced loop: the texture drawn over the whole back buffer, presented.
void DrawFrame(const Texture* texture, int width, int height) {
  Renderer& renderer = GetRenderer();
  renderer.Clear();
  if (!renderer.BeginFrame()) return;
  renderer.StartFrameDrawing();
  renderer.DrawImage(texture, nullptr, ImageQuad{.width = float(width), .height = float(height)});
  renderer.Flush(kFlushAllLayers);
  renderer.EndFrame();
  renderer.Present();
  glFinish();
}

struct Playback {
  double video_cpu_seconds = 0, still_cpu_seconds = 0;  // medians of the windows
  int64_t shown = 0, dropped = 0;
};

// `windows` pairs of two-second windows of a 60 Hz loop: one drawing `still`, the next playing
// the video in real time. The medians of each kind are compared, so that a change in the load of
// the machine during the run shows in both.
Playback RunPacedWindows(VideoPlayer& player, const Texture* still, int windows, int width, int height) {
  const auto tick = std::chrono::microseconds(16667);
  std::vector<double> still_cpu, video_cpu;
  for (int window = 0; window < 2 * windows; ++window) {
    bool playing = window % 2 == 1;
    double cpu_start = ProcessCpuSeconds();
    Clock::time_point start = Clock::now(), next = start, last = start;
    while (Clock::now() - start < std::chrono::seconds(kWindowSeconds)) {
      Clock::time_point now = Clock::now();
      if (playing) player.Update(float(std::chrono::duration<double>(now - last).count()));
      last = now;
      DrawFrame(playing ? player.texture() : still, width, height);
      next += tick;
      std::this_thread::sleep_until(next);
    }
    (playing ? video_cpu : still_cpu).push_back(ProcessCpuSeconds() - cpu_start);
  }
  Playback result;
  result.video_cpu_seconds = Median(video_cpu);
  result.still_cpu_seconds = Median(still_cpu);
  if (player.clip()) {
    result.shown = player.clip()->displayed_frames();
    result.dropped = player.clip()->dropped_frames();
  }
  return result;
}

int Run(const std::string& path, int windows) {
  namespace fs = std::filesystem;
  InitStorage();
  GetStorage().AddDirectoryStorage(fs::absolute(path).parent_path().string());
  SdlPlatform platform;
  SetPlatform(&platform);
  int width = 1280, height = 720;
  WindowSettings window;
  window.title = "video bench";
  window.client_width = width;
  window.client_height = height;
  if (!platform.CreateMainWindow(window)) {
    std::fprintf(stderr, "video_bench: no window (is DISPLAY set?)\n");
    return 1;
  }
  CreateRenderer(std::make_unique<GLRenderBackend>());
  GetRenderer().SetBackBufferSize(width, height);
  GetRenderer().InitRenderer();
  GetRenderer().CreateBatchBuffers();
  CreateTextureManager();
  CreateVideoManager();

  StepTimes steps = TimeSteps(path);
  Texture* still = GetTextureManager().CreateBlankTexture(steps.width, steps.height,
                                                          {.dynamic = true, .keep_32bit = true});
  Playback playback;
  {
    VideoPlayer player;
    player.Load(fs::path(path).filename().string());
    playback = RunPacedWindows(player, still, windows, width, height);
  }
  GetTextureManager().ReleaseReference(still);
  double per_frame = (playback.video_cpu_seconds - playback.still_cpu_seconds) * 1000 /
                     (kWindowSeconds * steps.frames_per_second);
  std::printf(
      "video file=%s size=%dx%d decode_ms=%.3f convert_ms=%.3f upload_ms=%.3f step_sum_ms=%.3f "
      "cpu_per_frame_ms=%.3f shown=%lld dropped=%lld\n",
      fs::path(path).filename().c_str(), steps.width, steps.height, steps.decode_ms, steps.convert_ms,
      steps.upload_ms, steps.decode_ms + steps.convert_ms + steps.upload_ms, per_frame,
      static_cast<long long>(playback.shown), static_cast<long long>(playback.dropped));

  DestroyVideoManager();
  DestroyTextureManager();
  GetRenderer().ShutdownRenderer();
  DestroyRenderer();
  SetPlatform(nullptr);
  ShutdownStorage();
  return 0;
}

}  // namespace
}  // namespace brio

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: video_bench FILE.ogv [WINDOWS]\n");
    return 2;
  }
  return brio::Run(argv[1], argc > 2 ? std::atoi(argv[2]) : 5);
}
