// LuaComponent: a drawing component whose updating and drawing are script methods of its own
// script object ("OnUpdate"(self, dt) and "OnRender"(self)), found when its data is restored.
#pragma once

#include "scene/renderable_component.h"

namespace brio {

class LuaComponent : public RenderableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  LuaComponent() { id = "lua"; }
  void Update(float dt) override;
  // The render state is applied and restored around "OnRender", which draws with gfx_ functions.
  void Render() override;

  bool has_on_update = false, has_on_render = false;
};

}  // namespace brio
