// The script methods of ParticleComponent and its layout-table keys ("particle",
// "killWhenFinished", "coordinateEntity", "on_finished").
#include "scene/layer.h"
#include "scene/layout_fields.h"
#include "scene/particle_component.h"
#include "scene/scene_lua_helpers.h"
#include "script/script_fields.h"

namespace brio {
namespace {

const ScriptMethod<ParticleComponent> kParticleComponentMethods[] = {
    {"finished", &ParticleComponent::LuaFinished},
    {"restart", &ParticleComponent::LuaRestart},
    {"start", &ParticleComponent::LuaStart},
    {"stop", &ParticleComponent::LuaStop},
    {"set_kill_when_finished", &ParticleComponent::LuaSetKillWhenFinished},
    {"SetParticleFx", &ParticleComponent::LuaSetParticleFx},
    {"ParticleFx", &ParticleComponent::LuaParticleFx},
    {"KillWhenFinished", &ParticleComponent::LuaKillWhenFinished},
    {"SetCoordinateEntity", &ParticleComponent::LuaSetCoordinateEntity},
    {"CoordinateEntity", &ParticleComponent::LuaCoordinateEntity},
};

}  // namespace

const std::span<const ScriptMethod<ParticleComponent>> ParticleComponent::kScriptMethods =
    kParticleComponentMethods;

void ParticleComponent::Deserialize(lua_State* L) {
  RenderableComponent::Deserialize(L);
  if (!lua_istable(L, -1)) return;
  if (const char* name = GetStringField(L, "particle")) {
    particle_name = name;
    if (*name) SetParticleFx(particle_name);
  }
  ReadLayoutBool(L, "killWhenFinished", &kill_when_finished);
  if (const char* name = GetStringField(L, "coordinateEntity")) {
    // Only the coordinate entity is set here, not the transform parent.
    Entity* top = nullptr;
    Entity* found = FindAncestor(name, &top);
    coordinate_entity_ = found ? found : top;
  } else if (owner() && owner()->layer()) {
    coordinate_entity_ = owner()->layer()->root();
  }
  if (const char* name = GetStringField(L, "on_finished")) {
    on_finished.layer_function = name;
    on_finished.has_layer_function = true;
  }
  PlaceEmitter();
}

void ParticleComponent::Serialize(lua_State* L) {
  RenderableComponent::Serialize(L);
  if (!lua_istable(L, -1)) return;
  WriteLayoutString(L, "particle", particle_name.c_str());
  WriteLayoutBool(L, "killWhenFinished", kill_when_finished);
  if (Entity* entity = coordinate_entity()) WriteLayoutString(L, "coordinateEntity", entity->id.c_str());
}

bool ParticleComponent::DeserializeEnd() {
  bool result = RenderableComponent::DeserializeEnd();
  on_finished.has_method = HasLuaFunction(this, "on_finished");
  return result;
}

int ParticleComponent::LuaFinished(lua_State* L) { return PushBool(L, finished); }

int ParticleComponent::LuaRestart(lua_State* L) {
  RestartEffect();
  return 0;
}

int ParticleComponent::LuaStart(lua_State* L) {
  StartEffect();
  return 0;
}

int ParticleComponent::LuaStop(lua_State* L) {
  StopEffect(lua_isboolean(L, 2) && lua_toboolean(L, 2));
  return 0;
}

int ParticleComponent::LuaSetKillWhenFinished(lua_State* L) {
  kill_when_finished = CheckBoolArgument(L);
  return 0;
}

int ParticleComponent::LuaSetParticleFx(lua_State* L) {
  SetParticleFx(CheckStringArgument(L, 2));
  return 0;
}

int ParticleComponent::LuaParticleFx(lua_State* L) {
  lua_pushstring(L, particle_name.c_str());
  return 1;
}

int ParticleComponent::LuaKillWhenFinished(lua_State* L) { return PushBool(L, kill_when_finished); }

int ParticleComponent::LuaSetCoordinateEntity(lua_State* L) {
  SetCoordinateEntity(CheckStringArgument(L, 2));
  return 0;
}

// Nothing while no coordinate entity is set.
int ParticleComponent::LuaCoordinateEntity(lua_State* L) {
  Entity* entity = coordinate_entity();
  if (!entity) return 0;
  lua_pushstring(L, entity->id.c_str());
  return 1;
}

}  // namespace brio
