// Start-up and frame-loop cost of a game, drawn through a hidden SDL window with a real GL context:
// prints the wall-clock time (CLOCK_REALTIME, ms since the epoch) when the first frame has been
// presented, and the median wall cost of the frames after it. The platform's virtual clock moves
// 16 ms per frame, so every pass of the loop updates and draws. Run from the game's folder.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/engine.h"
#include "app/report_sinks.h"
#include "base/engine_config.h"
#include "platform/test/test_platform.h"
#include "render/renderer.h"
#include "render/surface.h"

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  brio::TestPlatform platform(brio::TestPlatformOptions{.real_gl_window = true});
  brio::SetPlatform(&platform);
  brio::InstallReportSinks();
  brio::Engine& engine = brio::GetEngine();
  if (!engine.BrioInit()) return 1;
  // Reading a pixel back waits until the frame has really been drawn: the offscreen driver's
  // swap does not.
  brio::Surface pixel;
  pixel.Create(1, 1, true);
  auto wait_for_drawing = [&] { brio::GetRenderer().Backend().ReadBackBuffer({0, 0, 1, 1}, &pixel); };
  while (!engine.rendered_once() && engine.TakeWaitingEvents()) {
    platform.AdvanceClock(16);
    engine.RunFrame();
  }
  wait_for_drawing();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::printf("first_frame_epoch_ms %.3f\n", now.tv_sec * 1e3 + now.tv_nsec / 1e6);

  std::vector<double> costs;
  for (int i = 0; i < frames && engine.TakeWaitingEvents(); ++i) {
    platform.AdvanceClock(16);
    auto start = std::chrono::steady_clock::now();
    engine.RunFrame();
    wait_for_drawing();
    costs.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(costs.begin(), costs.begin() + costs.size() / 2, costs.end());
  std::printf("frame_median_us %.1f\n", costs.empty() ? 0.0 : costs[costs.size() / 2]);
  engine.ShutdownEngine();
  brio::SetPlatform(nullptr);
  return 0;
}
