// The script methods of FaderComponent: getters and setters of its wave settings, the setters
// taking numbers (or numeric strings) and the looping flag a boolean.
#include "scene/fader_component.h"
#include "scene/scene_lua_helpers.h"

namespace brio {
namespace {

const ScriptMethod<FaderComponent> kFaderMethods[] = {
    {"IsLooping", &FaderComponent::LuaIsLooping},
    {"SetLooping", &FaderComponent::LuaSetLooping},
    {"MinOpacity", &FaderComponent::LuaMinOpacity},
    {"SetMinOpacity", &FaderComponent::LuaSetMinOpacity},
    {"MaxOpacity", &FaderComponent::LuaMaxOpacity},
    {"SetMaxOpacity", &FaderComponent::LuaSetMaxOpacity},
    {"Frequency", &FaderComponent::LuaFrequency},
    {"SetFrequency", &FaderComponent::LuaSetFrequency},
    {"PhaseShift", &FaderComponent::LuaPhaseShift},
    {"SetPhaseShift", &FaderComponent::LuaSetPhaseShift},
    {"DampingTime", &FaderComponent::LuaDampingTime},
    {"SetDampingTime", &FaderComponent::LuaSetDampingTime},
    {"SetRandomness", &FaderComponent::LuaSetRandomness},
    {"Randomness", &FaderComponent::LuaRandomness},
};

int SetFromArgument(lua_State* L, float* field) {
  *field = CheckNumberArgument(L, 2);
  return 0;
}

}  // namespace

const std::span<const ScriptMethod<FaderComponent>> FaderComponent::kScriptMethods = kFaderMethods;

int FaderComponent::LuaIsLooping(lua_State* L) { return PushBool(L, is_looping); }

int FaderComponent::LuaSetLooping(lua_State* L) {
  is_looping = CheckBoolArgument(L);
  return 0;
}

int FaderComponent::LuaMinOpacity(lua_State* L) { return PushNumber(L, min_opacity); }
int FaderComponent::LuaSetMinOpacity(lua_State* L) { return SetFromArgument(L, &min_opacity); }
int FaderComponent::LuaMaxOpacity(lua_State* L) { return PushNumber(L, max_opacity); }
int FaderComponent::LuaSetMaxOpacity(lua_State* L) { return SetFromArgument(L, &max_opacity); }
int FaderComponent::LuaFrequency(lua_State* L) { return PushNumber(L, frequency); }
int FaderComponent::LuaSetFrequency(lua_State* L) { return SetFromArgument(L, &frequency); }
int FaderComponent::LuaPhaseShift(lua_State* L) { return PushNumber(L, phase_shift); }
int FaderComponent::LuaSetPhaseShift(lua_State* L) { return SetFromArgument(L, &phase_shift); }
int FaderComponent::LuaDampingTime(lua_State* L) { return PushNumber(L, damping_time); }
int FaderComponent::LuaSetDampingTime(lua_State* L) { return SetFromArgument(L, &damping_time); }
int FaderComponent::LuaSetRandomness(lua_State* L) { return SetFromArgument(L, &randomness); }
int FaderComponent::LuaRandomness(lua_State* L) { return PushNumber(L, randomness); }

}  // namespace brio
