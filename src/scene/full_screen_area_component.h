// FullScreenAreaComponent: a hit area that contains every point, so that its entity takes every
// mouse event that reaches it (a modal backdrop, for instance).
#pragma once

#include "scene/collidable_component.h"

namespace brio {

class FullScreenAreaComponent : public CollidableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  FullScreenAreaComponent() { id = "full_screen_area"; }
  bool IsPointInside(float, float) override { return true; }
};

}  // namespace brio
