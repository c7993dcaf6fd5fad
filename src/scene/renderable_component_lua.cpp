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

int RenderableComponent::LuaIsPointInside(lua_State* L) {
  float px = CheckNumberArgument(L, 2);
  float py = CheckNumberArgument(L, 3);
  return PushBool(L, IsPointInside(px, py));
}

int RenderableComponent::LuaWidth(lua_State* L) { return PushNumber(L, width); }
int RenderableComponent::LuaHeight(lua_State* L) { return PushNumber(L, height); }
int RenderableComponent::LuaSize(lua_State* L) { return PushNumber(L, width) + PushNumber(L, height); }

int RenderableComponent::LuaSetWidth(lua_State* L) {
  SetWidth(CheckNumberArgument(L, 2));
  return 0;
}

int RenderableComponent::LuaSetHeight(lua_State* L) {
  SetHeight(CheckNumberArgument(L, 2));
  return 0;
}

int RenderableComponent::LuaSetSize(lua_State* L) {
  float w = CheckNumberArgument(L, 2);
  float h = CheckNumberArgument(L, 3);
  SetSize(w, h);
  return 0;
}

int RenderableComponent::LuaPivot(lua_State* L) { return PushNumber(L, pivot_x) + PushNumber(L, pivot_y); }
int RenderableComponent::LuaPivotX(lua_State* L) { return PushNumber(L, pivot_x); }
int RenderableComponent::LuaPivotY(lua_State* L) { return PushNumber(L, pivot_y); }

int RenderableComponent::LuaSetPivot(lua_State* L) {
  pivot_x = OptNumberArgument(L, 2, 0);
  pivot_y = OptNumberArgument(L, 3, 0);
  return 0;
}

int RenderableComponent::LuaSetPivotX(lua_State* L) {
  pivot_x = CheckNumberArgument(L, 2);
  return 0;
}

int RenderableComponent::LuaSetPivotY(lua_State* L) {
  pivot_y = CheckNumberArgument(L, 2);
  return 0;
}

int RenderableComponent::LuaIsAutoPivot(lua_State* L) { return PushBool(L, auto_pivot); }

int RenderableComponent::LuaSetAutoPivot(lua_State* L) {
  SetAutoPivot(CheckBoolArgument(L));
  return 0;
}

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
