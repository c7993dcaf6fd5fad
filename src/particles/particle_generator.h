// ParticleGenerator: one emitter of a particle effect: its fixed pool of particles, the key
// tracks that shape them and their emission, the emitter clock, stepping and drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "particles/key_track.h"
#include "render/texture_manager.h"

namespace brio {

// Texture coordinates of a sprite and its pivot (half its size in pixels).
struct SpriteFrame {
  float u_left = 0, v_top = 0, u_right = 1, v_bottom = 1;
  float half_width = 0, half_height = 0;
};

// One record of a generator's pool; accelerations are chosen at emission.
struct Particle {
  float x, y;
  float vx, vy;    // pixels per second
  float rotation;  // degrees
  float gravity, radial, tangential;
  float age;  // seconds since emission
  bool alive;
  SpriteFrame frame;
};

enum class ParticleBlending { kNormal = 0, kAdd = 1, kSubtract = 2 };

struct ValueRange {
  float min = 0, max = 0;
};

struct ShapePoint {
  float x, y;
};

class ParticleGenerator {
 public:
  // The largest pool a generator takes; a larger particle_limit is cut to it (with a warning).
  static constexpr int kMaxParticles = 1000000;

  ParticleGenerator();

  // A pool of `count` dead records, allocated here once for the generator's life; none for 0.
  void AllocatePool(int count);
  void SetAngle(float degrees);
  float angle() const { return angle_; }

  // Moves every living particle, then runs the emitter clock.
  void Step(float dt);
  // Runs the emitter clock while active: flow and bursts emit into the pool.
  void UpdateEmitter(float dt);
  // Emits one particle into the first dead record at or after `search`, which moves on to it;
  // false when the pool is full.
  bool Emit(size_t& search, ValueRange speed, ValueRange direction, ValueRange rotation);
  // Draws every living particle through the renderer's current batch layer.
  void Render() const;
  // Every record dead, the clock at 0, active.
  void Restart();
  void KillAll();

  bool idle = true;    // no particle is alive
  bool active = true;  // the emitter is running
  bool looped = true;
  bool relative_direction = false;
  bool relative_rotation = false;

  KeyTrack alpha_track, color_track, scale_track, spin_track;  // over a particle's age
  KeyTrack flow_track, burst_track;                            // over the emitter clock
  KeyTrack direction_track, rotation_track, velocity_track;    // min and max, over the clock
  ValueRange gravity, radial, tangential;
  float lifetime = 0;  // seconds
  float duration = 0;  // seconds: one cycle of the emitter clock
  float time = 0;      // the emitter clock
  float next_emission = 0;
  ParticleBlending blending = ParticleBlending::kNormal;

  float emitter_x = 0, emitter_y = 0;

  std::vector<SpriteFrame> frames;
  std::vector<ImageHandle> images;  // the sprite images, held for the generator's life
  std::string image_set_prefix;
  std::vector<ShapePoint> shape_points;

  float render_x = 0, render_y = 0, render_angle = 0;
  float render_scale_x = 1, render_scale_y = 1, render_alpha = 1;

  const std::vector<Particle>& pool() const { return pool_; }

 private:
  void MoveParticles(float dt);
  void EmitFlow(int clock_ms, size_t& search, ValueRange speed, ValueRange direction, ValueRange rotation);
  void EmitBursts(int from_ms, int to_ms, size_t& search, ValueRange speed, ValueRange direction,
                  ValueRange rotation);
  int CycleMs() const;

  std::vector<Particle> pool_;
  float angle_ = 0, sine_ = 0, cosine_ = 1;
};

// The clock in whole milliseconds, truncated and kept within the range of int.
int SecondsToMs(float seconds);

}  // namespace brio
