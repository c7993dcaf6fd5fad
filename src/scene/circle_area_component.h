// CircleAreaComponent: a hit area shaped as a circle of a radius around the area's position,
// stretched by its scale, with the radius optionally taken from the entity's components.
#pragma once

#include "render/texture_manager.h"
#include "scene/collidable_component.h"

namespace brio {

class CircleAreaComponent : public CollidableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  // In developer mode the debug image is loaded here.
  CircleAreaComponent();
  bool IsPointInside(float x, float y) override;
  // With autoSize on: half the width of the union of the owner's component bounds.
  void Prepare() override;
  void Render() override;

  float radius = 33;

 private:
  ImageHandle debug_image_;
};

}  // namespace brio
