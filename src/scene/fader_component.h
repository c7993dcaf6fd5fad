// FaderComponent: pulses its entity's opacity in a cosine wave between two limits, optionally
// damped within each cycle and with a random drift of the frequency per cycle; draws nothing.
#pragma once

#include "scene/renderable_component.h"

namespace brio {

class FaderComponent : public RenderableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  // Sets the owner's alpha for the time reached, then moves the time on.
  void Update(float dt) override;

  bool is_looping = true;  // kept and reported; the wave runs either way
  float elapsed = 0;       // seconds into the current cycle
  float min_opacity = 0, max_opacity = 1;
  float frequency = 1;  // one wave (bottom, top, bottom) takes 2 / frequency seconds
  float phase_shift = 0;
  float damping_time = 0;      // seconds; 0 is no damping
  float randomness = 0;        // largest frequency change per cycle
  float frequency_offset = 0;  // this cycle's change, a multiple of 0.01

 private:
  // A new frequency offset: a random multiple of 0.01 within ±randomness.
  void DrawFrequencyOffset();
};

}  // namespace brio
