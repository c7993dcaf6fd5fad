// ParticleEffect: the operations that apply to every generator of an effect.
#include "particles/particle_effect.h"

namespace brio {

void ParticleEffect::Step(float dt) {
  // A generator moves its living particles before it emits, so a new particle first moves on the
  // next step.
  for (auto& generator : generators) generator->Step(dt);
}

void ParticleEffect::Render() const {
  for (const auto& generator : generators) generator->Render();
}

void ParticleEffect::Restart() {
  for (auto& generator : generators) generator->Restart();
}

void ParticleEffect::Stop() {
  // The clock stands still while `active` is false.
  for (auto& generator : generators) generator->active = false;
}

void ParticleEffect::Resume() {
  // A generator that is not looped and has run out stops again on the next positive step.
  for (auto& generator : generators) generator->active = true;
}

void ParticleEffect::SetEmitterPosition(float x, float y) {
  for (auto& generator : generators) {
    // Radial and tangential acceleration of living particles also follow the new position.
    generator->emitter_x = x;
    generator->emitter_y = y;
  }
}

void ParticleEffect::SetGeneratorAngle(float degrees) {
  for (auto& generator : generators) generator->SetAngle(degrees);
}

void ParticleEffect::SetRenderTransform(float x, float y, float angle, float scale_x, float scale_y) {
  for (auto& generator : generators) {
    // Applied only when drawing, as scale, turn, then shift: with scale 2, angle 90 and x 10, (1,
    // 0) lands at (10, 2).
    generator->render_x = x;
    generator->render_y = y;
    generator->render_angle = angle;
    generator->render_scale_x = scale_x;
    generator->render_scale_y = scale_y;
  }
}

void ParticleEffect::SetRenderAlpha(float alpha) {
  for (auto& generator : generators) generator->render_alpha = alpha;
}

bool ParticleEffect::IsAlive() const {
  for (const auto& generator : generators) {
    // `idle` clears when a particle is emitted or moved.
    if (generator->active || !generator->idle) return true;
  }
  return false;
}

}  // namespace brio
