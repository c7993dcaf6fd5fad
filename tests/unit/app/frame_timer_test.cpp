// The frame clock, the frame-rate ring and the limiter, driven by explicit clock readings.
#include "app/frame_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace brio {
namespace {

// A pass without a frame-rate cap: it updates with its delta.
void UpdatingPass(FrameTimer& timer, uint64_t clock_ms) {
  timer.BeginFrame(clock_ms);
  timer.CountUpdate(timer.delta());
}

TEST(FrameTimer, LongFrameIsCappedAndEntersTheRingCapped) {
  FrameTimer timer;
  timer.Start(1000);
  UpdatingPass(timer, 1000 + 3000);
  EXPECT_DOUBLE_EQ(timer.now(), 3.0);
  EXPECT_DOUBLE_EQ(timer.delta(), 0.5);
  // The capped 0.5 and older 1/60 samples until a second is covered: 31 samples in 1.0 s.
  EXPECT_NEAR(timer.frame_rate(), 31.0, 1e-9);
}

TEST(FrameTimer, RateAveragesTheLastSecondButNeverFewerThanTenFrames) {
  FrameTimer timer;
  timer.Start(0);
  uint64_t clock = 0;
  for (int i = 0; i < 200; ++i) UpdatingPass(timer, clock += 20);  // 50 fps
  EXPECT_NEAR(timer.frame_rate(), 50.0, 1e-6);
  for (int i = 0; i < 3; ++i) UpdatingPass(timer, clock += 250);  // 4 fps
  // The 10 newest (0.89 s) and then older ones until a second is covered: 16 in 1.01 s.
  EXPECT_NEAR(timer.frame_rate(), 16 / 1.01, 1e-6);
  for (int i = 0; i < 12; ++i) UpdatingPass(timer, clock += 250);
  EXPECT_NEAR(timer.frame_rate(), 4.0, 1e-6);  // never fewer than 10 frames, even past a second
}

TEST(FrameTimer, SamplesOutsideTheRangeAreIgnoredAndTheRingWraps) {
  FrameTimer timer;
  timer.AddSample(0);
  timer.AddSample(2.5);
  EXPECT_NEAR(timer.frame_rate(), 1.0 / 60, 1e-12);      // untouched until a real sample
  for (int i = 0; i < 1000; ++i) timer.AddSample(0.01);  // laps the 400-sample ring twice
  EXPECT_NEAR(timer.frame_rate(), 100.0, 1e-6);
}

TEST(FrameTimer, ShownRateIsCopiedAtMostOncePerSecond) {
  FrameTimer timer;
  timer.Start(0);
  uint64_t clock = 0;
  for (int i = 0; i < 40; ++i) UpdatingPass(timer, clock += 20);  // 0.8 s
  EXPECT_NEAR(timer.shown_frame_rate(), 1.0 / 60, 1e-12);
  for (int i = 0; i < 15; ++i) UpdatingPass(timer, clock += 20);  // past 1 s
  EXPECT_NEAR(timer.shown_frame_rate(), 50.0, 1e-6);
}

// 49.7 days after the system started its millisecond count passes 2^32: frames go on as before.
TEST(FrameTimer, FramesAcrossTwoToTheThirtyTwoMillisecondsKeepTheirDelta) {
  FrameTimer timer;
  FrameLimiter limiter;
  const uint64_t start = (uint64_t{1} << 32) - 1000;
  timer.Start(start);
  int updates = 0;
  uint64_t clock = start;
  for (int frame = 0; frame < 125; ++frame) {  // 2 s, half of it past 2^32
    UpdatingPass(timer, clock += 16);
    ASSERT_NEAR(timer.delta(), 0.016, 1e-9) << "at " << clock;
    if (limiter.Step(timer.delta(), 30) > 0) ++updates;
  }
  EXPECT_DOUBLE_EQ(timer.now(), 2.0);
  EXPECT_EQ(updates, 41);  // every third frame, below 30 a second, on both sides of 2^32
  EXPECT_NEAR(timer.frame_rate(), 62.5, 1e-6);
}

TEST(FrameTimer, CatchUpMakesTheNextDeltaSmall) {
  FrameTimer timer;
  timer.Start(500);
  timer.CatchUp(500 + 4000);
  EXPECT_DOUBLE_EQ(timer.now(), 4.0);
  EXPECT_DOUBLE_EQ(timer.delta(), 0.001);
  timer.BeginFrame(500 + 4016);
  EXPECT_NEAR(timer.delta(), 0.016, 1e-9);
}

TEST(FrameLimiter, AccumulatesUntilOneFrameOfTheCap) {
  FrameLimiter limiter;
  std::vector<double> steps;
  for (int i = 0; i < 8; ++i) steps.push_back(limiter.Step(0.010, 30));
  // 1/30 s is reached on every fourth 10-ms pass, which updates with the 40 ms gathered.
  std::vector<double> expected = {0, 0, 0, 0.04, 0, 0, 0, 0.04};
  ASSERT_EQ(steps.size(), expected.size());
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 1e-12) << i;
}

TEST(FrameLimiter, TellsHowLongUntilTheNextUpdateIsDue) {
  FrameLimiter limiter;
  EXPECT_DOUBLE_EQ(limiter.TimeToNextUpdate(0), 0);  // no cap: never a wait
  limiter.Step(0.010, 50);
  EXPECT_NEAR(limiter.TimeToNextUpdate(50), 0.010, 1e-7);
  limiter.Step(0.010, 50);  // updates with 0.02 and starts again
  EXPECT_NEAR(limiter.TimeToNextUpdate(50), 0.020, 1e-7);
}

TEST(FrameLimiter, NoCapPassesEveryDeltaOn) {
  FrameLimiter limiter;
  EXPECT_DOUBLE_EQ(limiter.Step(0.016, 0), 0.016);
  EXPECT_DOUBLE_EQ(limiter.Step(0.02, -5), 0.02);
}

}  // namespace
}  // namespace brio
