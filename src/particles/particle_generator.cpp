// ParticleGenerator: emission into the pool in the engine's fixed order of random draws, the
// emitter clock with flow and bursts, moving the particles, and drawing them as one batch.
#include "particles/particle_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/render_backend.h"
#include "render/renderer.h"

namespace brio {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.295776f;
// Random numbers are taken in 0..32767 whatever the C library's range, so that a seeded run
// gives the same particles everywhere.
constexpr int kRandomRange = 32767;
// The clock in milliseconds is kept within this range, so that a huge time step cannot overflow.
constexpr float kClockLimitMs = 4.0e18f;

float UnitRandom() { return float(std::rand() % (kRandomRange + 1)) / float(kRandomRange); }
float RandomBetween(ValueRange range) { return UnitRandom() * (range.max - range.min) + range.min; }

// The product is taken in single precision, as int(seconds × 1000) is everywhere in the engine.
int64_t ClockMs(float seconds) {
  float ms = seconds * 1000.0f;
  if (!(ms == ms)) return 0;  // NaN
  return int64_t(std::clamp(ms, -kClockLimitMs, kClockLimitMs));
}

// The clock's place within a cycle of `cycle` milliseconds, never negative.
int ClockInCycle(float seconds, int cycle) {
  int64_t place = ClockMs(seconds) % cycle;
  return int(place < 0 ? place + cycle : place);
}

// The particle count of a burst key: its value rounded half up; a negative count is none.
int64_t BurstCount(float value) {
  double count = std::trunc(double(value) + 0.5);
  if (!(count > 0)) return 0;
  return int64_t(std::min(count, double(ParticleGenerator::kMaxParticles)));
}

ValueRange RangeAt(const KeyTrack& track, int clock_ms) {
  float values[3];
  track.Evaluate(clock_ms, values);
  return {values[0], values[1]};
}

}  // namespace

// Cheap enough for every particle of every frame: one product and two comparisons.
int SecondsToMs(float seconds) {
  float ms = seconds * 1000.0f;
  if (!(ms < 2147483648.0f)) return ms > 0 ? INT32_MAX : 0;  // too large, or NaN
  if (ms < -2147483648.0f) return INT32_MIN;
  return int(ms);
}

ParticleGenerator::ParticleGenerator() = default;

void ParticleGenerator::AllocatePool(int count) {
  pool_.assign(size_t(std::clamp(count, 0, kMaxParticles)), Particle{});
}

void ParticleGenerator::SetAngle(float degrees) {
  angle_ = degrees;
  sine_ = std::sin(degrees * kDegreesToRadians);
  cosine_ = std::cos(degrees * kDegreesToRadians);
}

// One cycle of the clock in whole milliseconds; a cycle shorter than 1 ms counts as 1 ms.
int ParticleGenerator::CycleMs() const { return std::max(1, SecondsToMs(duration)); }

void ParticleGenerator::Restart() {
  KillAll();
  time = 0;
  next_emission = 0;
  idle = true;
  active = true;
}

void ParticleGenerator::KillAll() {
  for (Particle& particle : pool_) particle.alive = false;
}

bool ParticleGenerator::Emit(size_t& search, ValueRange speed_range, ValueRange direction,
                             ValueRange rotation) {
  while (search < pool_.size() && pool_[search].alive) ++search;
  if (search >= pool_.size()) return false;
  Particle& p = pool_[search];
  p.alive = true;
  p.age = 0;
  p.x = emitter_x;
  p.y = emitter_y;
  if (!shape_points.empty()) {
    size_t k = size_t(UnitRandom() * float(shape_points.size() - 1) + 0.5f);
    const ShapePoint& point = shape_points[std::min(k, shape_points.size() - 1)];
    if (angle_ == 0) {
      p.x += point.x;
      p.y += point.y;
    } else {
      p.x += cosine_ * point.x - sine_ * point.y;
      p.y += cosine_ * point.y + sine_ * point.x;
    }
  }
  float speed = RandomBetween(speed_range);
  float dx = p.x - emitter_x, dy = p.y - emitter_y;
  float distance = std::sqrt(dx * dx + dy * dy);
  if (relative_direction && distance > 0.1f) {
    // Away from the emitter along the shape offset, turned by the drawn direction.
    float phi = RandomBetween(direction) * kDegreesToRadians;
    float nx = dx / distance, ny = dy / distance;
    p.vx = speed * (nx * std::cos(phi) - ny * std::sin(phi));
    p.vy = speed * (ny * std::cos(phi) + nx * std::sin(phi));
  } else {
    // Direction 0 points up the screen, 90 to the right.
    float low = direction.min - 90, high = direction.max - 90;
    float theta = (low + UnitRandom() * (high - low)) * kDegreesToRadians;
    p.vx = speed * std::cos(theta);
    p.vy = speed * std::sin(theta);
  }
  p.gravity = RandomBetween(gravity);
  p.radial = RandomBetween(radial);
  p.tangential = RandomBetween(tangential);
  p.rotation = RandomBetween(rotation);
  p.frame = frames.empty() ? SpriteFrame{} : frames[size_t(std::rand() % (kRandomRange + 1)) % frames.size()];
  idle = false;
  return true;
}

void ParticleGenerator::UpdateEmitter(float dt) {
  if (!active) return;
  const int cycle = CycleMs();
  const int before = ClockInCycle(time, cycle);
  // Every emission of this update uses the ranges at the clock before the advance.
  ValueRange speed = RangeAt(velocity_track, before);
  ValueRange direction = RangeAt(direction_track, before);
  ValueRange rotation = RangeAt(rotation_track, before);
  time += dt;
  if (!looped && time > duration) {
    time = duration;
    active = false;  // the emissions of this update still happen
  }
  size_t search = 0;
  if (!flow_track.empty()) EmitFlow(before, search, speed, direction, rotation);
  if (!burst_track.empty()) EmitBursts(before, ClockInCycle(time, cycle), search, speed, direction, rotation);
}

// Emits on the flow's schedule, which follows the unbounded clock. When the pool is full the
// rest of this update's emissions are dropped and the schedule moves on past them, so the work
// of one update is bounded by the pool's size. A flow of zero or less pauses the schedule: it
// resumes from the clock when the flow rises again, without catching up.
void ParticleGenerator::EmitFlow(int clock_ms, size_t& search, ValueRange speed, ValueRange direction,
                                 ValueRange rotation) {
  float rate = flow_track.EvaluateFirst(clock_ms);
  if (!(rate > 0) || !std::isfinite(rate)) {
    next_emission = std::max(next_emission, time);
    return;
  }
  float interval = 1 / rate;
  if (!(time > next_emission)) return;
  do {
    bool emitted = Emit(search, speed, direction, rotation);
    next_emission += interval;
    if (!emitted) {
      if (next_emission < time) next_emission += std::ceil((time - next_emission) / interval) * interval;
      next_emission = std::max(next_emission, time);
      return;
    }
  } while (next_emission < time);
}

// Emits the bursts whose keys the clock passed in this update, across the wrap of the cycle.
void ParticleGenerator::EmitBursts(int from_ms, int to_ms, size_t& search, ValueRange speed,
                                   ValueRange direction, ValueRange rotation) {
  if (from_ms == to_ms) return;
  int64_t count = 0;
  for (const TrackKey& key : burst_track.keys()) {
    bool passed = from_ms < to_ms ? (from_ms <= key.time && key.time < to_ms)
                                  : (key.time >= from_ms || key.time < to_ms);
    if (passed) count += BurstCount(key.values[0]);
  }
  for (int64_t i = 0; i < count; ++i) {
    if (!Emit(search, speed, direction, rotation)) return;  // the pool is full
  }
}

void ParticleGenerator::Step(float dt) {
  if (!idle) {
    idle = true;
    MoveParticles(dt);
  }
  UpdateEmitter(dt);
}

void ParticleGenerator::MoveParticles(float dt) {
  // The unit vector towards the emitter turned by a quarter turn, with the quarter in single
  // precision as the engine has always computed it.
  static const float kTurnCos = std::cos(1.5707963705062866f);
  static const float kTurnSin = std::sin(1.5707963705062866f);
  const bool spins = !spin_track.empty();
  for (Particle& p : pool_) {
    if (!p.alive) continue;
    if (p.age > lifetime) {
      p.alive = false;
      continue;
    }
    p.age += dt;
    p.vy += p.gravity * dt;
    if (spins) p.rotation += spin_track.EvaluateFirst(SecondsToMs(p.age)) * dt;
    if (p.radial != 0 || p.tangential != 0) {
      float ex = emitter_x - p.x, ey = emitter_y - p.y;
      float d = std::sqrt(ex * ex + ey * ey);
      if (d > 0.01f) {
        float nx = ex / d, ny = ey / d;
        if (p.radial != 0) {
          p.vx += p.radial * nx * dt;
          p.vy += p.radial * ny * dt;
        }
        if (p.tangential != 0) {
          p.vx += p.tangential * (kTurnCos * nx - kTurnSin * ny) * dt;
          p.vy += p.tangential * (kTurnCos * ny + kTurnSin * nx) * dt;
        }
      }
    }
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    idle = false;
  }
}

void ParticleGenerator::Render() const {
  if (idle) return;
  Renderer& renderer = GetRenderer();
  renderer.Flush(kFlushAllLayers);
  if (blending == ParticleBlending::kAdd) renderer.SetBlendFunc(kBlendSrcAlpha, kBlendOne);
  if (blending == ParticleBlending::kSubtract) renderer.Backend().SetBlendOp(BlendOp::kSubtract);
  // Every particle is a square as wide as the first sprite, from that sprite's texture.
  const Image* image = images.empty() ? nullptr : images.front().get();
  const float side = image ? float(image->right - image->left) : 0;
  if (image && image->texture && side != 0) {
    const float render_cos = std::cos(render_angle * kDegreesToRadians);
    const float render_sin = std::sin(render_angle * kDegreesToRadians);
    // Constant tracks are read once for the whole pool.
    const bool colour_varies = color_track.varies(), scale_varies = scale_track.varies();
    const bool alpha_varies = alpha_track.varies();
    float colour[3];
    color_track.Evaluate(0, colour);
    float scale = scale_track.EvaluateFirst(0), alpha = alpha_track.EvaluateFirst(0);
    ImageQuad quad{.width = side, .height = side};  // the rest is set per particle
    for (const Particle& p : pool_) {
      if (!p.alive) continue;
      int age_ms = SecondsToMs(p.age);
      if (colour_varies) color_track.Evaluate(age_ms, colour);
      if (scale_varies) scale = scale_track.EvaluateFirst(age_ms);
      if (alpha_varies) alpha = alpha_track.EvaluateFirst(age_ms);
      float rotation = p.rotation;
      if (relative_rotation) rotation += std::atan2(p.vy, p.vx) * kRadiansToDegrees + 90;
      float xs = p.x * render_scale_x, ys = p.y * render_scale_y;
      quad.x = render_cos * xs - render_sin * ys + render_x;
      quad.y = render_sin * xs + render_cos * ys + render_y;
      quad.u_left = p.frame.u_left;
      quad.v_top = p.frame.v_top;
      quad.u_right = p.frame.u_right;
      quad.v_bottom = p.frame.v_bottom;
      quad.angle = render_angle + rotation;
      quad.alpha = render_alpha * alpha;
      quad.scale_x = render_scale_x * scale;
      quad.scale_y = render_scale_y * scale;
      quad.pivot_x = p.frame.half_width;
      quad.pivot_y = p.frame.half_height;
      renderer.DrawImage(image->texture, colour, quad);
    }
  }
  renderer.Flush(kFlushAllLayers);
  if (blending == ParticleBlending::kAdd)
    renderer.Backend().SetBlendFactors(kBlendSrcAlpha, kBlendInvSrcAlpha);
  if (blending == ParticleBlending::kSubtract) renderer.Backend().SetBlendOp(BlendOp::kAdd);
}

}  // namespace brio
