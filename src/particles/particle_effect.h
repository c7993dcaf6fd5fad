// ParticleEffect: an ordered list of generators moved, drawn, restarted and stopped together,
// as script handles and particle components use it.
#pragma once

#include <memory>
#include <vector>

#include "particles/particle_generator.h"

namespace brio {

class ParticleEffect {
 public:
  // Steps every generator, in order.
  void Step(float dt);
  // Draws every generator, in order.
  void Render() const;
  // Every particle dead and every clock at 0, running again.
  void Restart();
  // Every emitter stops; living particles move on and die as usual.
  void Stop();
  // Every emitter runs again from where its clock stands.
  void Resume();
  // Moves the emitters; particles already emitted stay where they are.
  void SetEmitterPosition(float x, float y);
  void SetGeneratorAngle(float degrees);
  void SetRenderTransform(float x, float y, float angle, float scale_x, float scale_y);
  void SetRenderAlpha(float alpha);
  // Whether any emitter runs or any particle lives.
  bool IsAlive() const;

  std::vector<std::unique_ptr<ParticleGenerator>> generators;
};

}  // namespace brio
