// ParticleComponent: loading its effect, placing the emitter, the per-frame step with the
// finished report and kill, drawing in the parent's space, and the coordinate entity.
#include "scene/particle_component.h"

#include <cmath>

#include "base/report.h"
#include "base/report_sources.h"
#include "particles/effect_loader.h"
#include "scene/layer.h"

namespace brio {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

ParticleComponent::ParticleComponent() { id = "particle"; }

ParticleComponent::~ParticleComponent() = default;

void ParticleComponent::SetParticleFx(const std::string& name) {
  particle_name = name;
  effect_.reset();
  effect_ = LoadEffect(name);
  if (effect_) {
    effect_->SetEmitterPosition(0, 0);
    return;
  }
  ReportWarning(report_source::kParticleComponent, __LINE__, "Particle %s not found", name.c_str());
  particle_name.clear();
}

void ParticleComponent::RestartEffect() {
  if (!effect_) return;
  effect_->Restart();
  finished = false;
}

void ParticleComponent::StartEffect() {
  if (!effect_) return;
  if (finished) {
    RestartEffect();
  } else {
    effect_->Resume();
  }
}

void ParticleComponent::StopEffect(bool restart_first) {
  if (!effect_) return;
  if (restart_first) effect_->Restart();
  effect_->Stop();
}

// The emitter follows the component's place expressed in the space of the owner's parent, so
// that emitted particles stay behind in that space when the owner moves. Without an owner the
// component's own position is used.
void ParticleComponent::PlaceEmitter() {
  if (!effect_) return;
  Entity* o = owner();
  if (!o) {
    effect_->SetEmitterPosition(x.value(), y.value());
    return;
  }
  float theta = o->angle.value() * kDegreesToRadians;
  float sx = o->scale_x.value() * x.value(), sy = o->scale_y.value() * y.value();
  effect_->SetEmitterPosition(o->x.value() + std::cos(theta) * sx - std::sin(theta) * sy,
                              o->y.value() + std::sin(theta) * sx + std::cos(theta) * sy);
}

void ParticleComponent::Update(float dt) {
  if (!effect_) return;
  ComputeAbsoluteTransform();
  PlaceEmitter();
  effect_->Step(dt);
  finished = !effect_->IsAlive();
  if (!finished) return;
  if (!finished_reported && !ReportFinished()) return;
  if (kill_when_finished && owner()) owner()->Kill();
}

bool ParticleComponent::ReportFinished() {
  finished_reported = true;
  LifeRef life = life_token();
  if (on_finished.has_method) {
    CallLuaFunction(this, "on_finished");
    if (!IsAlive(life)) return false;
  }
  Layer* layer = owner() ? owner()->layer() : nullptr;
  if (on_finished.has_layer_function && layer) {
    CallLuaFunction(layer, on_finished.layer_function.c_str(), this);
    if (!IsAlive(life)) return false;
  }
  return true;
}

void ParticleComponent::Render() {
  if (!effect_) return;
  float opacity = DrawAlpha();
  BeginRenderState();
  GameClass* parent = owner() ? owner()->transform_parent.get() : nullptr;
  if (!parent && owner()) parent = owner()->layer();
  Placement space = parent ? parent->GetPlacement() : Placement{0, 0, 0, 1, 1};
  effect_->SetRenderTransform(space.x, space.y, space.angle, space.scale_x, space.scale_y);
  effect_->SetRenderAlpha(opacity);
  effect_->Render();
  EndRenderState();
}

Entity* ParticleComponent::FindAncestor(const std::string& name, Entity** top) const {
  *top = nullptr;
  for (Entity* entity = owner(); entity; entity = entity->parent()) {
    if (entity->id == name) return entity;
    *top = entity;
  }
  return nullptr;
}

// Without a layer, the top of the owner's tree stands in for the layer's root entity.
void ParticleComponent::SetCoordinateEntity(const std::string& name) {
  if (!owner()) return;
  Entity* top = nullptr;
  Entity* found = FindAncestor(name, &top);
  if (!found) found = owner()->layer() ? owner()->layer()->root() : top;
  coordinate_entity_ = found;
  transform_parent = found;
}

void ParticleComponent::SetCoordinateEntityFromLayout(const std::string& name) {
  Entity* top = nullptr;
  Entity* found = FindAncestor(name, &top);
  coordinate_entity_ = found ? found : top;
}

void ParticleComponent::UseLayerRootAsCoordinateEntity() {
  if (owner() && owner()->layer()) coordinate_entity_ = owner()->layer()->root();
}

}  // namespace brio
