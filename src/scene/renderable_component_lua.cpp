// The script methods of RenderableComponent, inherited by every drawing component.
#include "scene/renderable_component.h"
#include "scene/scene_lua_helpers.h"

namespace brio {
namespace {

const ScriptMethod<RenderableComponent> kRenderableComponentMethods[] = {
    {"SetMouseHighlight", &RenderableComponent::LuaSetMouseHighlight},
    {"MouseHighlight", &RenderableComponent::LuaMouseHighlight},
    {"IsPointInside", &RenderableComponent::LuaIsPointInside},
    {"Width", &RenderableComponent::LuaWidth},
    {"Height", &RenderableComponent::LuaHeight},
    {"Size", &RenderableComponent::LuaSize},
    {"SetWidth", &RenderableComponent::LuaSetWidth},
    {"SetHeight", &RenderableComponent::LuaSetHeight},
    {"SetSize", &RenderableComponent::LuaSetSize},
    {"Pivot", &RenderableComponent::LuaPivot},
    {"PivotX", &RenderableComponent::LuaPivotX},
    {"PivotY", &RenderableComponent::LuaPivotY},
    {"SetPivot", &RenderableComponent::LuaSetPivot},
    {"SetPivotX", &RenderableComponent::LuaSetPivotX},
    {"SetPivotY", &RenderableComponent::LuaSetPivotY},
    {"IsAutoPivot", &RenderableComponent::LuaIsAutoPivot},
    {"SetAutoPivot", &RenderableComponent::LuaSetAutoPivot},
    {"SetColor", &RenderableComponent::LuaSetColor},
    {"Color", &RenderableComponent::LuaColor},
    {"SetAlphaTestValue", &RenderableComponent::LuaSetAlphaTestValue},
    {"AlphaTestValue", &RenderableComponent::LuaAlphaTestValue},
    {"SetAlphaTestFunction", &RenderableComponent::LuaSetAlphaTestFunction},
    {"AlphaTestFunction", &RenderableComponent::LuaAlphaTestFunction},
    {"SetBlending", &RenderableComponent::LuaSetBlending},
    {"Blending", &RenderableComponent::LuaBlending},
    {"SetBlendingSrc", &RenderableComponent::LuaSetBlendingSrc},
    {"SetBlendingDst", &RenderableComponent::LuaSetBlendingDst},
    {"BlendingSrc", &RenderableComponent::LuaBlendingSrc},
    {"BlendingDst", &RenderableComponent::LuaBlendingDst},
};

int PushString(lua_State* L, const char* text) {
  lua_pushstring(L, text);
  return 1;
}

}  // namespace

const std::span<const ScriptMethod<RenderableComponent>> RenderableComponent::kScriptMethods =
    kRenderableComponentMethods;

int RenderableComponent::LuaSetMouseHighlight(lua_State* L) {
  mouse_highlight = CheckBoolArgument(L);
  return 0;
}

int RenderableComponent::LuaMouseHighlight(lua_State* L) { return PushBool(L, mouse_highlight); }

int RenderableComponent::LuaSetColor(lua_State* L) {
  ParseColor(CheckStringArgument(L, 2), color);
  return 0;
}

int RenderableComponent::LuaColor(lua_State* L) { return PushString(L, ColorText().c_str()); }

int RenderableComponent::LuaSetAlphaTestValue(lua_State* L) {
  SetAnimatableFromScript(L, 2, &alpha_test_value);
  return 0;
}

int RenderableComponent::LuaAlphaTestValue(lua_State* L) { return PushNumber(L, alpha_test_value.value()); }

int RenderableComponent::LuaSetAlphaTestFunction(lua_State* L) {
  alpha_test_function = ParseAlphaTestFunction(CheckStringArgument(L, 2));
  return 0;
}

int RenderableComponent::LuaAlphaTestFunction(lua_State* L) {
  return PushString(L, AlphaTestFunctionName(alpha_test_function));
}

int RenderableComponent::LuaSetBlending(lua_State* L) {
  blending = ParseBlendMode(CheckStringArgument(L, 2));
  return 0;
}

int RenderableComponent::LuaBlending(lua_State* L) { return PushString(L, BlendModeName(blending)); }

int RenderableComponent::LuaSetBlendingSrc(lua_State* L) {
  blend_src = ParseBlendFactor(CheckStringArgument(L, 2));
  return 0;
}

int RenderableComponent::LuaSetBlendingDst(lua_State* L) {
  blend_dst = ParseBlendFactor(CheckStringArgument(L, 2));
  return 0;
}

int RenderableComponent::LuaBlendingSrc(lua_State* L) { return PushString(L, BlendFactorName(blend_src)); }
int RenderableComponent::LuaBlendingDst(lua_State* L) { return PushString(L, BlendFactorName(blend_dst)); }

}  // namespace brio
