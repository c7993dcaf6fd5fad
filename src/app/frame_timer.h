// FrameTimer: the frame clock (now, capped delta, catch-up), the 400-sample frame-rate ring with
// its averaged rate, and the frame-rate limiter that decides which loop passes update and draw.
#pragma once

#include <array>
#include <cstdint>

namespace brio {

class FrameTimer {
 public:
  static constexpr int kRingSize = 400;

  // Start-up: ticks per second 1000, delta cap 0.5, start = the clock reading.
  void Start(uint64_t clock_ms);
  // One pass of the loop: now = seconds since start, delta = its growth capped at the delta cap.
  void BeginFrame(uint64_t clock_ms);
  // A pass that updates, with its time step: the step enters the ring and the shown rate is
  // refreshed at most once a second. Passes the limiter holds back are not counted, so the rate
  // scripts see is the rate of updates.
  void CountUpdate(double dt);
  // After anything that blocked for long: now = elapsed time, delta = 0.001.
  void CatchUp(uint64_t clock_ms);
  double Elapsed(uint64_t clock_ms) const;

  double now() const { return now_; }
  double delta() const { return delta_; }
  double frame_rate() const { return frame_rate_; }
  double shown_frame_rate() const { return shown_frame_rate_; }

  // Adds one frame length to the ring (ignored when <= 0 or > 2 s) and recomputes the rate.
  void AddSample(double seconds);

 private:
  void RecomputeRate();

  double ticks_per_second_ = 1000.0;
  double start_ = 0;
  double delta_ = 0;
  double now_ = 0;
  double delta_cap_ = 0.1;
  int ring_position_ = 0;
  std::array<double, kRingSize> ring_ = MakeFullRing();
  double ring_sum_ = kRingSize / 60.0;
  double frame_rate_ = 1.0 / 60;
  double shown_frame_rate_ = 1.0 / 60;
  double last_shown_update_ = 0;

  static std::array<double, kRingSize> MakeFullRing() {
    std::array<double, kRingSize> ring{};
    ring.fill(1.0 / 60);
    return ring;
  }
};

// With a cap of N frames per second, passes accumulate their deltas until 1/N is reached; that
// pass updates with the accumulated time. Without a cap every pass updates with its delta.
class FrameLimiter {
 public:
  // The time step this pass updates and draws with; 0 or less means the pass does nothing more.
  double Step(double delta, int fps_limit);
  // How long until the next pass that updates is due (0 without a cap).
  double TimeToNextUpdate(int fps_limit) const;

 private:
  double accumulator_ = 0;
};

}  // namespace brio
