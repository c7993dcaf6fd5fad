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

int CollidableComponent::LuaIsPassThrough(lua_State* L) { return PushBool(L, IsPassThrough()); }

int CollidableComponent::LuaSetPassThrough(lua_State* L) {
  pass_through = CheckBoolArgument(L);
  return 0;
}

int CollidableComponent::LuaIsAutoSize(lua_State* L) { return PushBool(L, auto_size); }

int CollidableComponent::LuaSetAutoSize(lua_State* L) {
  auto_size = CheckBoolArgument(L);
  AutoSize();
  return 0;
}

}  // namespace brio
