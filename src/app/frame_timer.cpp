// The frame clock, the frame-rate ring and the frame-rate limiter.
#include "app/frame_timer.h"

namespace brio {

// Turns millisecond clock readings into capped frame deltas and averages update lengths into a
// frame rate. Start sets the origin and divisor that Elapsed uses, and BeginFrame moves the clock
// by which CountUpdate refreshes the shown rate. FrameLimiter keeps its own accumulator, apart
// from the timer.
void FrameTimer::Start(uint64_t clock_ms) {
  ticks_per_second_ = 1000.0;
  delta_cap_ = 0.5;
  start_ = static_cast<double>(clock_ms);
}

double FrameTimer::Elapsed(uint64_t clock_ms) const {
  return (static_cast<double>(clock_ms) - start_) / ticks_per_second_;
}

void FrameTimer::BeginFrame(uint64_t clock_ms) {
  double now = Elapsed(clock_ms);
  delta_ = now - now_;
  now_ = now;
  // now_ already holds the uncapped time, so a 3 s stall yields 0.5 and the other 2.5 s are
  // dropped, not carried over.
  if (delta_ > delta_cap_) delta_ = delta_cap_;
}

void FrameTimer::CountUpdate(double dt) {
  AddSample(dt);
  if (now_ - last_shown_update_ > 1.0) {
    shown_frame_rate_ = frame_rate_;
    last_shown_update_ = now_;
  }
}

void FrameTimer::CatchUp(uint64_t clock_ms) {
  now_ = Elapsed(clock_ms);
  delta_ = 0.001;
}

void FrameTimer::AddSample(double seconds) {
  if (seconds <= 0 || seconds > 2.0) return;
  ++ring_position_;
  if (ring_position_ < kRingSize) {
    ring_sum_ += seconds - ring_[ring_position_];
    ring_[ring_position_] = seconds;
  } else {
    // Once per lap the sum is rebuilt from scratch, so the incremental sums cannot drift.
    ring_position_ = 0;
    ring_[0] = seconds;
    ring_sum_ = 0;
    for (double sample : ring_) ring_sum_ += sample;
  }
  RecomputeRate();
}

void FrameTimer::RecomputeRate() {
  // The last second of frames, but never fewer than the last 10.
  double sum = 0;
  int count = 0;
  int index = ring_position_;
  auto take = [&] {
    sum += ring_[index];
    ++count;
    // Steps back to the older sample; adding kRingSize first wraps slot 0 to the last one instead
    // of -1.
    index = (index + kRingSize - 1) % kRingSize;
  };
  while (count < 10) take();
  while (sum < 1.0 && count < kRingSize) take();
  frame_rate_ = 1.0 / (sum / count);
}

namespace {

double FramePeriod(int fps_limit) { return static_cast<double>(1.0f / static_cast<float>(fps_limit)); }

}  // namespace

double FrameLimiter::Step(double delta, int fps_limit) {
  if (fps_limit <= 0) return delta;
  accumulator_ += delta;
  if (accumulator_ < FramePeriod(fps_limit)) return 0;
  double dt = accumulator_;
  // The overshoot is handed out, not kept: at a limit of 50, two deltas of 0.015 return 0, then
  // 0.03.
  accumulator_ = 0;
  return dt;
}

double FrameLimiter::TimeToNextUpdate(int fps_limit) const {
  if (fps_limit <= 0) return 0;
  double remaining = FramePeriod(fps_limit) - accumulator_;
  return remaining > 0 ? remaining : 0;
}

}  // namespace brio
