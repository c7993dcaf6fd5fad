// BoxAreaComponent: a hit area shaped as the area's rotated, scaled rectangle, which can size
// itself to cover the entity's drawing components.
#pragma once

#include "scene/collidable_component.h"

namespace brio {

class BoxAreaComponent : public CollidableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  BoxAreaComponent();
  bool IsPointInside(float x, float y) override;
  // With autoSize on: the union of the bounds of the owner's components.
  void AutoSize() override;
  void Prepare() override { AutoSize(); }
  void Render() override;
};

}  // namespace brio
