// The SDL platform's clock: the system's milliseconds since it started, as timer_systime shows them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/sdl/sdl_platform.h"
#include "scoped_env.h"

namespace brio {
namespace {

// Seconds since the system started, as the kernel reports them.
double SystemUptimeSeconds() {
  std::ifstream uptime("/proc/uptime");
  double seconds = -1;
  uptime >> seconds;
  return seconds;
}

// Not the time since SDL started (a few milliseconds in a fresh process), and in step with the
// system's own count; a system that slept meanwhile would differ by its sleep, which a test
// machine does not.
TEST(SdlPlatformClock, CountsTheMillisecondsSinceTheSystemStarted) {
  testing::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  SdlPlatform platform;
  double uptime = SystemUptimeSeconds();
  ASSERT_GT(uptime, 0);
  double ticks_seconds = static_cast<double>(platform.GetTicks()) / 1000.0;
  EXPECT_NEAR(ticks_seconds, uptime, 5.0);
  uint64_t before = platform.GetTicks();
  platform.Sleep(20);
  EXPECT_GE(platform.GetTicks() - before, 20u);
}

}  // namespace
}  // namespace brio
