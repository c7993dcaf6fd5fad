// ParticleComponent: a drawing component that owns a particle effect, moves its emitter with the
// owner entity, steps it every frame, draws it in the space of the owner's parent and reports
// when it has finished.
#pragma once

#include <memory>
#include <string>

#include "particles/particle_effect.h"
#include "scene/entity.h"
#include "scene/renderable_component.h"

namespace brio {

class ParticleComponent : public RenderableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  ParticleComponent();
  ~ParticleComponent() override;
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
  // As a layout sets it: the same search, but only the coordinate entity is set and, without a
  // match, the last entity visited (the top of the owner's tree) is taken.
  void SetCoordinateEntityFromLayout(const std::string& name);
  // The root entity of the owner's layer becomes the coordinate entity (layouts without one).
  void UseLayerRootAsCoordinateEntity();
  // Moves the emitter to the component's place in the space of the owner's parent.
  void PlaceEmitter();

  ParticleEffect* effect() const { return effect_.get(); }
  Entity* coordinate_entity() const { return coordinate_entity_.get(); }

  std::string particle_name;
  bool finished = false;
  bool kill_when_finished = false;
  HandlerBinding on_finished;
  bool finished_reported = false;  // "on_finished" has been delivered; never cleared

 private:
  // Delivers "on_finished" once; false when a handler destroyed this component.
  bool ReportFinished();
  // The owner or its nearest ancestor with that id; otherwise null, with *top the last visited.
  Entity* FindAncestor(const std::string& name, Entity** top) const;

  std::unique_ptr<ParticleEffect> effect_;
  WeakRef<Entity> coordinate_entity_;
};

}  // namespace brio
