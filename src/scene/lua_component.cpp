// LuaComponent: the lookup of its script methods and the calls into them for updating and
// drawing, inside its render state.
#include "scene/lua_component.h"

namespace brio {

const ScriptClassInfo LuaComponent::kScriptClass{"LuaComponent", &RenderableComponent::kScriptClass};

bool LuaComponent::DeserializeEnd() {
  bool result = RenderableComponent::DeserializeEnd();
  has_on_update = HasLuaFunction(this, "OnUpdate");
  has_on_render = HasLuaFunction(this, "OnRender");
  return result;
}

void LuaComponent::Update(float dt) {
  if (has_on_update) CallLuaFunction(this, "OnUpdate", dt);
}

void LuaComponent::Render() {
  BeginRenderState();
  if (has_on_render) {
    std::shared_ptr<LifeToken> life = life_token();
    CallLuaFunction(this, "OnRender");
    if (!IsAlive(life)) return;  // the script freed it (its entity, say) while drawing
  }
  EndRenderState();
}

}  // namespace brio
