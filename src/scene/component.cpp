// BaseComponent: owner, relative placement and kill, shared by every component
// of an entity.
#include "scene/component.h"

#include "scene/entity.h"
#include "scene/layer.h"

namespace brio {
BaseComponent::BaseComponent() { id = "component"; }

Entity* BaseComponent::owner() const { return owner_.get(); }

void BaseComponent::Kill() {
  // Either script call below may free this component, so the token is checked after each before a
  // member is touched again.
  LifeRef life = life_token();
  if (on_kill.has_method) {
    CallLuaFunction(this, "on_kill");
    if (!IsAlive(life)) return;
  }
  Layer* layer = owner() ? owner()->layer() : nullptr;
  if (on_kill.has_layer_function && layer) {
    CallLuaFunction(layer, on_kill.layer_function.c_str(), this);
    if (!IsAlive(life)) return;
  }
  // Only a mark: the owning entity removes and destroys dead components after its update loop has
  // passed them all.
  dead = true;
}

void BaseComponent::Prepare() {
  if (relative_to.empty() || !owner()) return;
  // The first match in component order wins; without one the transform parent stays as it was.
  for (BaseComponent* sibling : owner()->components()) {
    if (sibling != this && !sibling->dead && sibling->id == relative_to) {
      transform_parent = sibling;
      return;
    }
  }
}

void BaseComponent::SetOwner(Entity* entity) {
  // This resets the transform parent, so Prepare has to come after it.
  owner_ = entity;
  transform_parent = entity;
}

}  // namespace brio
