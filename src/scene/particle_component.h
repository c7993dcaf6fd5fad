// ParticleComponent: a drawing component that owns a particle effect, moves its emitter with the
// owner entity, steps it every frame, draws it in the space of the owner's parent and reports
// when it has finished.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "particles/particle_effect.h"
#include "scene/entity.h"
#include "scene/renderable_component.h"

namespace brio {

class ParticleComponent : public RenderableComponent {
 public:
  static const ScriptClassInfo kScriptClass;
  static const std::span<const ScriptMethod<ParticleComponent>> kScriptMethods;

  ParticleComponent();
  ~ParticleComponent() override;
  void RegisterMethods(lua_State* L) override;
  void Deserialize(lua_State* L) override;
  void Serialize(lua_State* L) override;
  bool DeserializeEnd() override;
  void Update(float dt) override;
  void Render() override;

  // Replaces the effect with the one of the file; a file that cannot be loaded leaves no effect
  // (after the warning "Particle %s not found") and an empty name.
  void SetParticleFx(const std::string& name);
  // restart: every particle dead, the clocks at 0. start: restart a finished effect, otherwise
  // let every emitter run on. stop: every emitter stops, after a restart when asked.
  void RestartEffect();
  void StartEffect();
  void StopEffect(bool restart_first);
  // The nearest of the owner and its ancestors whose id is `name` becomes the coordinate entity
  // and the transform parent; with none, the root entity of the owner's layer.
  void SetCoordinateEntity(const std::string& name);
  // Moves the emitter to the component's place in the space of the owner's parent.
  void PlaceEmitter();

  ParticleEffect* effect() const { return effect_.get(); }
  Entity* coordinate_entity() const { return coordinate_entity_.get(); }

  std::string particle_name;
  bool finished = false;
  bool kill_when_finished = false;
  HandlerBinding on_finished;
  bool finished_reported = false;  // "on_finished" has been delivered; never cleared

  int LuaFinished(lua_State* L);
  int LuaRestart(lua_State* L);
  int LuaStart(lua_State* L);
  int LuaStop(lua_State* L);
  int LuaSetKillWhenFinished(lua_State* L);
  int LuaSetParticleFx(lua_State* L);
  int LuaParticleFx(lua_State* L);
  int LuaKillWhenFinished(lua_State* L);
  int LuaSetCoordinateEntity(lua_State* L);
  int LuaCoordinateEntity(lua_State* L);

 private:
  // Delivers "on_finished" once; false when a handler destroyed this component.
  bool ReportFinished();
  // The owner or its nearest ancestor with that id; otherwise null, with *top the last visited.
  Entity* FindAncestor(const std::string& name, Entity** top) const;

  std::unique_ptr<ParticleEffect> effect_;
  WeakRef<Entity> coordinate_entity_;
};

}  // namespace brio
