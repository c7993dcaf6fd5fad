// BaseComponent, what every component of an entity shares: owner, per-frame hooks, placement
// relative to a sibling, bounds for automatic sizing.
#pragma once

#include <string>

#include "scene/game_class.h"

namespace brio {

class Entity;

struct Bounds {
  float left, top, right, bottom;
};

class BaseComponent : public GameClass {
 public:
  static const ScriptClassInfo kScriptClass;

  BaseComponent();
  void Kill() override;

  virtual void Update(float dt) {}
  virtual void PreRender() {}
  virtual void Render() {}
  // Places this component relative to the living sibling named by relativeTo.
  virtual void Prepare();
  virtual void SetOwner(Entity* entity);
  // The component's rectangle in the owner's space; false when it has none.
  virtual bool GetBounds(Bounds* bounds) { return false; }

  Entity* owner() const;

  // Read by no per-frame pass; the flag last, where the drawing subclasses' first flags pack
  // next to it.
 private:
  WeakRef<Entity> owner_;

 public:
  std::string relative_to;
  bool exclude_from_area = false;
};

}  // namespace brio
