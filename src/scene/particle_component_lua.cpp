// The script methods of ParticleComponent and its layout keys ("particle", "killWhenFinished",
// "coordinateEntity", "on_finished").
#include "scene/layout_fields.h"
#include "scene/particle_component.h"
#include "scene/scene_lua_helpers.h"

namespace brio {
namespace {

// "particle" loads the effect when it is not empty; "coordinateEntity" sets the coordinate
// entity only (not the transform parent); the emitter is placed once the keys are read.
void ReadParticleLayout(ParticleComponent& self, lua_State* L) {
  if (const char* name = GetStringField(L, "particle")) {
    self.particle_name = name;
    if (*name) self.SetParticleFx(self.particle_name);
  }
  ReadLayoutBool(L, "killWhenFinished", &self.kill_when_finished);
  if (const char* name = GetStringField(L, "coordinateEntity")) {
    self.SetCoordinateEntityFromLayout(name);
  } else {
    self.UseLayerRootAsCoordinateEntity();
  }
  ReadLayoutHandler(L, "on_finished", &self.on_finished);
  self.PlaceEmitter();
}

void WriteParticleLayout(ParticleComponent& self, lua_State* L) {
  WriteLayoutString(L, "particle", self.particle_name.c_str());
  WriteLayoutBool(L, "killWhenFinished", self.kill_when_finished);
  if (Entity* entity = self.coordinate_entity()) WriteLayoutString(L, "coordinateEntity", entity->id.c_str());
}

void FindParticleCallbacks(ParticleComponent& self, lua_State*) {
  self.on_finished.has_method = HasLuaFunction(&self, "on_finished");
}

int ParticleRestart(ParticleComponent& self, lua_State*) {
  self.RestartEffect();
  return 0;
}

int ParticleStart(ParticleComponent& self, lua_State*) {
  self.StartEffect();
  return 0;
}

// Only the boolean true restarts first.
int ParticleStop(ParticleComponent& self, lua_State* L) {
  self.StopEffect(lua_isboolean(L, 2) && lua_toboolean(L, 2));
  return 0;
}

int ParticleSetParticleFx(ParticleComponent& self, lua_State* L) {
  self.SetParticleFx(CheckStringArgument(L, 2));
  return 0;
}

int ParticleSetCoordinateEntity(ParticleComponent& self, lua_State* L) {
  self.SetCoordinateEntity(CheckStringArgument(L, 2));
  return 0;
}

// Nothing while no coordinate entity is set.
int ParticleCoordinateEntity(ParticleComponent& self, lua_State* L) {
  Entity* entity = self.coordinate_entity();
  return entity ? PushString(L, entity->id.c_str()) : 0;
}

constexpr auto kParticleComponentMethods = std::to_array<ScriptMethod>({
    {"finished", FieldGetter<&ParticleComponent::finished>},
    {"restart", Method<&ParticleRestart>},
    {"start", Method<&ParticleStart>},
    {"stop", Method<&ParticleStop>},
    {"set_kill_when_finished", FieldSetter<&ParticleComponent::kill_when_finished>},
    {"SetParticleFx", Method<&ParticleSetParticleFx>},
    {"ParticleFx", FieldGetter<&ParticleComponent::particle_name>},
    {"KillWhenFinished", FieldGetter<&ParticleComponent::kill_when_finished>},
    {"SetCoordinateEntity", Method<&ParticleSetCoordinateEntity>},
    {"CoordinateEntity", Method<&ParticleCoordinateEntity>},
});

}  // namespace

const ScriptClassInfo ParticleComponent::kScriptClass{.name = "ParticleComponent",
                                                      .base = &RenderableComponent::kScriptClass,
                                                      .methods = kParticleComponentMethods,
                                                      .read_layout = LayoutHook<&ReadParticleLayout>,
                                                      .write_layout = LayoutHook<&WriteParticleLayout>,
                                                      .find_callbacks = LayoutHook<&FindParticleCallbacks>};

}  // namespace brio
