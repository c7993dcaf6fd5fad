// The script callbacks LuaComponent looks up once its layout is read (it adds no script methods).
#include "scene/lua_component.h"
#include "script/script_class.h"

namespace brio {
namespace {

// "OnUpdate" and "OnRender", besides the callbacks every object has.
void FindLuaComponentCallbacks(LuaComponent& self, lua_State*) {
  self.has_on_update = HasLuaFunction(&self, "OnUpdate");
  self.has_on_render = HasLuaFunction(&self, "OnRender");
}

}  // namespace

const ScriptClassInfo LuaComponent::kScriptClass{
    .name = "LuaComponent",
    .base = &RenderableComponent::kScriptClass,
    .about =
        "A component that its script draws: its table's `OnRender(self)` draws with the `gfx_` functions and "
        "`OnUpdate(self, dt)` runs every frame (both found by `CppDeserializeEnd`).",
    .find_callbacks = LayoutHook<&FindLuaComponentCallbacks>};

}  // namespace brio
