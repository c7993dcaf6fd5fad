// The script methods of FaderComponent (getters and setters of its wave settings, the setters
// taking numbers or numeric strings and the looping flag a boolean) and its layout keys.
#include "scene/fader_component.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

// Only the settings are read. The running state, `elapsed` and `frequency_offset`, is not touched,
// so reading a layout in the middle of a wave does not restart it.
void ReadFaderLayout(FaderComponent& self, lua_State* L) {
  ReadLayoutBool(L, "isLooping", &self.is_looping);
  ReadLayoutNumber(L, "minOpacity", &self.min_opacity);
  ReadLayoutNumber(L, "maxOpacity", &self.max_opacity);
  ReadLayoutNumber(L, "frequency", &self.frequency);
  // With frequency 1, a shift of 1 starts the wave at its top and makes Update's time run twice as
  // fast, so the cycle ends after 1 second instead of 2.
  ReadLayoutNumber(L, "phaseShift", &self.phase_shift);
  // With a damping time of 2, the opacity 1 second into the cycle is multiplied by 1 - 0.25 =
  // 0.75. Update tests for 0 before dividing by it.
  ReadLayoutNumber(L, "dampingTime", &self.damping_time);
  // A new value first acts when the next cycle begins, as only then is an offset drawn. Anything
  // below 0.01 is cut to a range of 0 and gives no drift.
  ReadLayoutNumber(L, "randomness", &self.randomness);
}

// The keys and types must match ReadFaderLayout, or a written setting would not be found again.
void WriteFaderLayout(FaderComponent& self, lua_State* L) {
  WriteLayoutBool(L, "isLooping", self.is_looping);
  WriteLayoutNumber(L, "minOpacity", self.min_opacity);
  WriteLayoutNumber(L, "maxOpacity", self.max_opacity);
  WriteLayoutNumber(L, "frequency", self.frequency);
  WriteLayoutNumber(L, "phaseShift", self.phase_shift);
  WriteLayoutNumber(L, "dampingTime", self.damping_time);
  WriteLayoutNumber(L, "randomness", self.randomness);
}

// The accessors are made from member pointers, so a plain setting needs no function of its own.
// One that had to do more on a change would need a Method wrapper, as Entity's table uses.
constexpr auto kFaderMethods = std::to_array<ScriptMethod>({
    {"IsLooping", FieldGetter<&FaderComponent::is_looping>, {"→ boolean", "the looping flag"}},
    {"SetLooping",
     FieldSetter<&FaderComponent::is_looping>,
     {"boolean", "kept and reported: the wave runs either way"}},
    {"MinOpacity", FieldGetter<&FaderComponent::min_opacity>, {"→ number", "the wave's bottom"}},
    {"SetMinOpacity",
     FieldSetter<&FaderComponent::min_opacity>,
     {"number", "the wave's bottom (0 at first)"}},
    {"MaxOpacity", FieldGetter<&FaderComponent::max_opacity>, {"→ number", "the wave's top"}},
    {"SetMaxOpacity", FieldSetter<&FaderComponent::max_opacity>, {"number", "the wave's top (1 at first)"}},
    {"Frequency", FieldGetter<&FaderComponent::frequency>, {"→ number", "the frequency"}},
    {"SetFrequency",
     FieldSetter<&FaderComponent::frequency>,
     {"number", "one wave (bottom, top, bottom) takes 2 / frequency seconds (1 at first)"}},
    {"PhaseShift", FieldGetter<&FaderComponent::phase_shift>, {"→ number", "the phase shift"}},
    {"SetPhaseShift",
     FieldSetter<&FaderComponent::phase_shift>,
     {"number", "where the wave starts, in half waves (it also shortens the cycle by that share)"}},
    {"DampingTime", FieldGetter<&FaderComponent::damping_time>, {"→ number", "the damping time"}},
    {"SetDampingTime",
     FieldSetter<&FaderComponent::damping_time>,
     {"seconds", "within each cycle the opacity is multiplied by 1 − (t / dampingTime)²; 0: no damping"}},
    {"SetRandomness",
     FieldSetter<&FaderComponent::randomness>,
     {"number", "the largest change of the frequency at each new cycle (a random multiple of 0.01)"}},
    {"Randomness", FieldGetter<&FaderComponent::randomness>, {"→ number", "the randomness"}},
});

}  // namespace

// No find_callbacks hook is given, so that member keeps its default.
const ScriptClassInfo FaderComponent::kScriptClass{
    .name = "FaderComponent",
    .base = &RenderableComponent::kScriptClass,
    .about =
        "Pulses its entity's opacity in a cosine wave between two limits, optionally damped within each "
        "cycle and with a random change of the frequency per cycle; it draws nothing.",
    .methods = kFaderMethods,
    .read_layout = LayoutHook<&ReadFaderLayout>,
    .write_layout = LayoutHook<&WriteFaderLayout>,
    .layout_keys =
        "`isLooping`, `minOpacity`, `maxOpacity`, `frequency`, `phaseShift`, `dampingTime`, `randomness`."};

}  // namespace brio
