// RectangleComponent: a solid box in the tint colour, which can grow to cover another component
// of its entity (or all of them) plus a padding.
#pragma once

#include <string>

#include "scene/renderable_component.h"

namespace brio {

class RectangleComponent : public RenderableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  RectangleComponent() { id = "rectangle"; }
  void Render() override;
  // With fitting on: grows (never shrinks) to the target's bounds plus the padding.
  void Prepare() override;

  bool fit_enabled = false;
  std::string fit_to_component;
  float padding = 0;
};

}  // namespace brio
