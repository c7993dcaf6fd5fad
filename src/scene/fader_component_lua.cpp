// The script methods of FaderComponent (getters and setters of its wave settings, the setters
// taking numbers or numeric strings and the looping flag a boolean) and its layout keys.
#include "scene/fader_component.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

void ReadFaderLayout(FaderComponent& self, lua_State* L) {
  ReadLayoutBool(L, "isLooping", &self.is_looping);
  ReadLayoutNumber(L, "minOpacity", &self.min_opacity);
  ReadLayoutNumber(L, "maxOpacity", &self.max_opacity);
  ReadLayoutNumber(L, "frequency", &self.frequency);
  ReadLayoutNumber(L, "phaseShift", &self.phase_shift);
  ReadLayoutNumber(L, "dampingTime", &self.damping_time);
  ReadLayoutNumber(L, "randomness", &self.randomness);
}

void WriteFaderLayout(FaderComponent& self, lua_State* L) {
  WriteLayoutBool(L, "isLooping", self.is_looping);
  WriteLayoutNumber(L, "minOpacity", self.min_opacity);
  WriteLayoutNumber(L, "maxOpacity", self.max_opacity);
  WriteLayoutNumber(L, "frequency", self.frequency);
  WriteLayoutNumber(L, "phaseShift", self.phase_shift);
  WriteLayoutNumber(L, "dampingTime", self.damping_time);
  WriteLayoutNumber(L, "randomness", self.randomness);
}

constexpr auto kFaderMethods = std::to_array<ScriptMethod>({
    {"IsLooping", FieldGetter<&FaderComponent::is_looping>},
    {"SetLooping", FieldSetter<&FaderComponent::is_looping>},
    {"MinOpacity", FieldGetter<&FaderComponent::min_opacity>},
    {"SetMinOpacity", FieldSetter<&FaderComponent::min_opacity>},
    {"MaxOpacity", FieldGetter<&FaderComponent::max_opacity>},
    {"SetMaxOpacity", FieldSetter<&FaderComponent::max_opacity>},
    {"Frequency", FieldGetter<&FaderComponent::frequency>},
    {"SetFrequency", FieldSetter<&FaderComponent::frequency>},
    {"PhaseShift", FieldGetter<&FaderComponent::phase_shift>},
    {"SetPhaseShift", FieldSetter<&FaderComponent::phase_shift>},
    {"DampingTime", FieldGetter<&FaderComponent::damping_time>},
    {"SetDampingTime", FieldSetter<&FaderComponent::damping_time>},
    {"SetRandomness", FieldSetter<&FaderComponent::randomness>},
    {"Randomness", FieldGetter<&FaderComponent::randomness>},
});

}  // namespace

const ScriptClassInfo FaderComponent::kScriptClass{.name = "FaderComponent",
                                                   .base = &RenderableComponent::kScriptClass,
                                                   .methods = kFaderMethods,
                                                   .read_layout = LayoutHook<&ReadFaderLayout>,
                                                   .write_layout = LayoutHook<&WriteFaderLayout>};

}  // namespace brio
