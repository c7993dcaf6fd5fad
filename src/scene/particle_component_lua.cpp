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
  // The name is stored before it is tested, so an empty "particle" blanks particle_name but leaves
  // a loaded effect in place. Without the key both stay as they were.
  if (const char* name = GetStringField(L, "particle")) {
    self.particle_name = name;
    // The argument refers to the same member that SetParticleFx assigns and, on failure, clears.
    // This works because the clearing comes last, after the name has been used for loading and for
    // the warning.
    if (*name) self.SetParticleFx(self.particle_name);
  }
  ReadLayoutBool(L, "killWhenFinished", &self.kill_when_finished);
  if (const char* name = GetStringField(L, "coordinateEntity")) {
    // The search climbs from the owner. With owner "gun", parent "tank" and top "base", the key
    // "tank" picks the parent, while "ship" matches nothing and picks "base". An empty key is
    // searched for as well and does not lead to the layer's root.
    self.SetCoordinateEntityFromLayout(name);
  } else {
    // Without an owner or a layer this changes nothing, so an earlier coordinate entity stays.
    self.UseLayerRootAsCoordinateEntity();
  }
  ReadLayoutHandler(L, "on_finished", &self.on_finished);
  // SetParticleFx leaves the emitter at 0, 0, so it has to be placed after the load. Without an
  // effect this returns at once.
  self.PlaceEmitter();
}

void WriteParticleLayout(ParticleComponent& self, lua_State* L) {
  // A failed load has cleared the name, so the file that was not found is not written back.
  WriteLayoutString(L, "particle", self.particle_name.c_str());
  WriteLayoutBool(L, "killWhenFinished", self.kill_when_finished);
  // The id written is that of the entity actually chosen, which after a fallback differs from the
  // id that was asked for. With no entity the key is left out, and reading then takes the layer's
  // root.
  if (Entity* entity = self.coordinate_entity()) WriteLayoutString(L, "coordinateEntity", entity->id.c_str());
}

void FindParticleCallbacks(ParticleComponent& self, lua_State*) {
  // Only the component's own method is looked up here. ReportFinished tests it apart from the
  // layer function and calls it first.
  self.on_finished.has_method = HasLuaFunction(&self, "on_finished");
}

int ParticleRestart(ParticleComponent& self, lua_State*) {
  // This clears `finished` but not `finished_reported`, so a second run ends without another
  // "on_finished", though kill_when_finished still takes effect.
  self.RestartEffect();
  return 0;
}

int ParticleStart(ParticleComponent& self, lua_State*) {
  self.StartEffect();
  return 0;
}

// Only the boolean true restarts first.
int ParticleStop(ParticleComponent& self, lua_State* L) {
  // lua_toboolean alone takes everything but nil and false as true, so stop(0) would restart
  // first. With the type test it only stops.
  self.StopEffect(lua_isboolean(L, 2) && lua_toboolean(L, 2));
  return 0;
}

int ParticleSetParticleFx(ParticleComponent& self, lua_State* L) {
  // A newly loaded effect has its emitter at 0, 0 until the next Update, which places it before
  // stepping.
  self.SetParticleFx(CheckStringArgument(L, 2));
  return 0;
}

int ParticleSetCoordinateEntity(ParticleComponent& self, lua_State* L) {
  // Unlike the layout key, this also changes the transform parent, and it does nothing while the
  // component has no owner.
  self.SetCoordinateEntity(CheckStringArgument(L, 2));
  return 0;
}

// Nothing while no coordinate entity is set.
int ParticleCoordinateEntity(ParticleComponent& self, lua_State* L) {
  Entity* entity = self.coordinate_entity();
  return entity ? PushString(L, entity->id.c_str()) : 0;
}

// The field getters return stored values: "finished" is what the last Update found, or false after
// a restart, and is not asked of the effect anew.
constexpr auto kParticleComponentMethods = std::to_array<ScriptMethod>({
    {"finished",
     FieldGetter<&ParticleComponent::finished>,
     {"→ boolean", "no emitter runs and no particle lives"}},
    {"restart",
     Method<&ParticleRestart>,
     {"—", "kills every particle and starts the emitters' clocks from 0"}},
    {"start",
     Method<&ParticleStart>,
     {"—", "restarts a finished effect; otherwise stopped emitters run on from where their clocks stand"}},
    {"stop",
     Method<&ParticleStop>,
     {"[restart]", "stops the emitters (with `true`, after killing every particle)"}},
    {"set_kill_when_finished",
     FieldSetter<&ParticleComponent::kill_when_finished>,
     {"boolean", "the owner entity is killed when the effect has finished"}},
    {"SetParticleFx",
     Method<&ParticleSetParticleFx>,
     {"file",
      "loads the effect; a file that is not found is the warning \"Particle ... not found\" and leaves the "
      "component without an effect"}},
    {"ParticleFx",
     FieldGetter<&ParticleComponent::particle_name>,
     {"→ text", "the effect's file; empty without one"}},
    {"KillWhenFinished",
     FieldGetter<&ParticleComponent::kill_when_finished>,
     {"→ boolean", "the owner is killed when finished"}},
    {"SetCoordinateEntity",
     Method<&ParticleSetCoordinateEntity>,
     {"id",
      "the nearest of the owner and its ancestors with that id (or the layer's root entity) becomes the "
      "coordinate entity and transform parent: the component's opacity follows that entity's"}},
    {"CoordinateEntity",
     Method<&ParticleCoordinateEntity>,
     {"→ text", "the coordinate entity's id, or nothing while none is set"}},
});

}  // namespace

const ScriptClassInfo ParticleComponent::kScriptClass{
    .name = "ParticleComponent",
    .base = &RenderableComponent::kScriptClass,
    .about =
        "One particle effect, placed at the component in the space of the owner's parent, stepped every "
        "frame and drawn with the component's opacity. Once in its life, when it has finished, its table's "
        "`on_finished(self)` and the layer function of its `on_finished` key are called: see "
        "[ParticleComponent and particle effects](../README.md#particlecomponent-and-particle-effects).",
    .methods = kParticleComponentMethods,
    .read_layout = LayoutHook<&ReadParticleLayout>,
    .write_layout = LayoutHook<&WriteParticleLayout>,
    .find_callbacks = LayoutHook<&FindParticleCallbacks>,
    .layout_keys =
        "`particle` (the effect file), `killWhenFinished`, `coordinateEntity` (the id of the owner or an "
        "ancestor, the top of its tree when none has it; without the key the layer's root), `on_finished` (a "
        "function of the layer's table, called with the layer and the component)."};

}  // namespace brio
