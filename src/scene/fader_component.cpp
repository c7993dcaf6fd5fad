// FaderComponent: the opacity wave of each frame and the per-cycle frequency drift.
#include "scene/fader_component.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "scene/entity.h"

namespace brio {
namespace {

constexpr float kPi = 3.1415927f;
// The random numbers of the drift are taken in 0..32767, whatever the C library's range.
constexpr int kRandomRange = 32767;

}  // namespace

void FaderComponent::DrawFrequencyOffset() {
  int range = int(randomness * 100);
  float r = float(std::rand() % (kRandomRange + 1)) / float(kRandomRange);
  frequency_offset = float(int(r * float(2 * range) - float(range) + 0.5f)) / 100;
}

void FaderComponent::Update(float dt) {
  float f = frequency + frequency_offset;
  float t = elapsed + elapsed * phase_shift * f;
  if (f * t >= 2) {  // a cycle is complete; t keeps its value for this frame
    elapsed = 0;
    DrawFrequencyOffset();
  }
  float wave = (frequency + frequency_offset) * t * kPi + phase_shift * kPi;
  float opacity = (0.5f - 0.5f * std::cos(wave)) * (max_opacity - min_opacity) + min_opacity;
  if (damping_time != 0) {
    float progress = elapsed / damping_time;
    opacity *= 1 - progress * progress;
  }
  if (owner()) owner()->alpha.Set(std::clamp(opacity, 0.0f, 1.0f));
  elapsed += dt;
}

}  // namespace brio
