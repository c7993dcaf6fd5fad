// The script methods of CollidableComponent, inherited by every hit area: the point test,
// pass-through, size, pivot and automatic sizing.
#include "scene/collidable_component.h"
#include "scene/scene_lua_helpers.h"

namespace brio {
namespace {

const ScriptMethod<CollidableComponent> kCollidableComponentMethods[] = {
    {"IsPointInside", &CollidableComponent::LuaIsPointInside},
    {"IsPassThrough", &CollidableComponent::LuaIsPassThrough},
    {"SetPassThrough", &CollidableComponent::LuaSetPassThrough},
    {"Width", &CollidableComponent::LuaWidth},
    {"Height", &CollidableComponent::LuaHeight},
    {"Size", &CollidableComponent::LuaSize},
    {"SetWidth", &CollidableComponent::LuaSetWidth},
    {"SetHeight", &CollidableComponent::LuaSetHeight},
    {"SetSize", &CollidableComponent::LuaSetSize},
    {"Pivot", &CollidableComponent::LuaPivot},
    {"PivotX", &CollidableComponent::LuaPivotX},
    {"PivotY", &CollidableComponent::LuaPivotY},
    {"SetPivot", &CollidableComponent::LuaSetPivot},
    {"SetPivotX", &CollidableComponent::LuaSetPivotX},
    {"SetPivotY", &CollidableComponent::LuaSetPivotY},
    {"IsAutoPivot", &CollidableComponent::LuaIsAutoPivot},
    {"SetAutoPivot", &CollidableComponent::LuaSetAutoPivot},
    {"IsAutoSize", &CollidableComponent::LuaIsAutoSize},
    {"SetAutoSize", &CollidableComponent::LuaSetAutoSize},
};

}  // namespace

const std::span<const ScriptMethod<CollidableComponent>> CollidableComponent::kScriptMethods =
    kCollidableComponentMethods;

int CollidableComponent::LuaIsPointInside(lua_State* L) {
  float px = CheckNumberArgument(L, 2);
  float py = CheckNumberArgument(L, 3);
  return PushBool(L, IsPointInside(px, py));
}

int CollidableComponent::LuaIsPassThrough(lua_State* L) { return PushBool(L, IsPassThrough()); }

int CollidableComponent::LuaSetPassThrough(lua_State* L) {
  pass_through = CheckBoolArgument(L);
  return 0;
}

int CollidableComponent::LuaWidth(lua_State* L) { return PushNumber(L, width); }

int CollidableComponent::LuaHeight(lua_State* L) { return PushNumber(L, height); }

int CollidableComponent::LuaSize(lua_State* L) {
  PushNumber(L, width);
  return 1 + PushNumber(L, height);
}

int CollidableComponent::LuaSetWidth(lua_State* L) {
  SetWidth(CheckNumberArgument(L, 2));
  return 0;
}

int CollidableComponent::LuaSetHeight(lua_State* L) {
  SetHeight(CheckNumberArgument(L, 2));
  return 0;
}

int CollidableComponent::LuaSetSize(lua_State* L) {
  float w = CheckNumberArgument(L, 2);
  float h = CheckNumberArgument(L, 3);
  SetSize(w, h);
  return 0;
}

int CollidableComponent::LuaPivot(lua_State* L) {
  PushNumber(L, pivot_x);
  return 1 + PushNumber(L, pivot_y);
}

int CollidableComponent::LuaPivotX(lua_State* L) { return PushNumber(L, pivot_x); }

int CollidableComponent::LuaPivotY(lua_State* L) { return PushNumber(L, pivot_y); }

int CollidableComponent::LuaSetPivot(lua_State* L) {
  pivot_x = OptNumberArgument(L, 2, 0);
  pivot_y = OptNumberArgument(L, 3, 0);
  return 0;
}

int CollidableComponent::LuaSetPivotX(lua_State* L) {
  pivot_x = CheckNumberArgument(L, 2);
  return 0;
}

int CollidableComponent::LuaSetPivotY(lua_State* L) {
  pivot_y = CheckNumberArgument(L, 2);
  return 0;
}

int CollidableComponent::LuaIsAutoPivot(lua_State* L) { return PushBool(L, auto_pivot); }

int CollidableComponent::LuaSetAutoPivot(lua_State* L) {
  auto_pivot = CheckBoolArgument(L);
  return 0;
}

int CollidableComponent::LuaIsAutoSize(lua_State* L) { return PushBool(L, auto_size); }

int CollidableComponent::LuaSetAutoSize(lua_State* L) {
  auto_size = CheckBoolArgument(L);
  AutoSize();
  return 0;
}

}  // namespace brio
