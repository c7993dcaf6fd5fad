// LuaComponent: the calls into its script methods for updating and drawing, inside its render
// state.
#include "scene/lua_component.h"

namespace brio {

void LuaComponent::Update(float dt) {
  if (has_on_update) CallLuaFunction(this, "OnUpdate", dt);
}

void LuaComponent::Render() {
  BeginRenderState();
  if (has_on_render) {
    LifeRef life = life_token();
    CallLuaFunction(this, "OnRender");
    if (!IsAlive(life)) return;  // the script freed it (its entity, say) while drawing
  }
  EndRenderState();
}

}  // namespace brio
