// The script methods of AnimatedGridComponent.
#include "scene/animated_grid_component.h"
#include "scene/scene_lua_helpers.h"

namespace brio {
namespace {

// SetBitmap and Bitmap come again at this level: the grid's SetBitmap also rebuilds the grid.
const ScriptMethod<AnimatedGridComponent> kAnimatedGridComponentMethods[] = {
    {"SetBitmap", &AnimatedGridComponent::LuaSetBitmap},
    {"Bitmap", &AnimatedGridComponent::LuaBitmap},
    {"Rows", &AnimatedGridComponent::LuaRows},
    {"Columns", &AnimatedGridComponent::LuaColumns},
    {"SetRows", &AnimatedGridComponent::LuaSetRows},
    {"SetColumns", &AnimatedGridComponent::LuaSetColumns},
    {"Type", &AnimatedGridComponent::LuaType},
    {"SetType", &AnimatedGridComponent::LuaSetType},
    {"Range", &AnimatedGridComponent::LuaRange},
    {"Speed", &AnimatedGridComponent::LuaSpeed},
    {"BendPivotX", &AnimatedGridComponent::LuaBendPivotX},
    {"BendPivotY", &AnimatedGridComponent::LuaBendPivotY},
    {"SetRange", &AnimatedGridComponent::LuaSetRange},
    {"SetSpeed", &AnimatedGridComponent::LuaSetSpeed},
    {"SetBendPivotX", &AnimatedGridComponent::LuaSetBendPivotX},
    {"SetBendPivotY", &AnimatedGridComponent::LuaSetBendPivotY},
};

}  // namespace

const std::span<const ScriptMethod<AnimatedGridComponent>> AnimatedGridComponent::kScriptMethods =
    kAnimatedGridComponentMethods;

int AnimatedGridComponent::LuaRows(lua_State* L) { return PushNumber(L, float(rows)); }
int AnimatedGridComponent::LuaColumns(lua_State* L) { return PushNumber(L, float(columns)); }

int AnimatedGridComponent::LuaSetRows(lua_State* L) {
  SetRows(CellCountFromNumber(CheckNumberArgument(L, 2)));
  return 0;
}

int AnimatedGridComponent::LuaSetColumns(lua_State* L) {
  SetColumns(CellCountFromNumber(CheckNumberArgument(L, 2)));
  return 0;
}

int AnimatedGridComponent::LuaType(lua_State* L) {
  lua_pushstring(L, EffectName());
  return 1;
}

// Without a name the grid gets the default bend.
int AnimatedGridComponent::LuaSetType(lua_State* L) {
  SetEffect(OptStringArgument(L, 2));
  return 0;
}

int AnimatedGridComponent::LuaRange(lua_State* L) { return PushNumber(L, range); }
int AnimatedGridComponent::LuaSpeed(lua_State* L) { return PushNumber(L, speed); }
int AnimatedGridComponent::LuaBendPivotX(lua_State* L) { return PushNumber(L, bend_pivot_x); }
int AnimatedGridComponent::LuaBendPivotY(lua_State* L) { return PushNumber(L, bend_pivot_y); }

int AnimatedGridComponent::LuaSetRange(lua_State* L) {
  range = CheckNumberArgument(L, 2);
  return 0;
}

int AnimatedGridComponent::LuaSetSpeed(lua_State* L) {
  speed = CheckNumberArgument(L, 2);
  return 0;
}

int AnimatedGridComponent::LuaSetBendPivotX(lua_State* L) {
  bend_pivot_x = CheckNumberArgument(L, 2);
  return 0;
}

int AnimatedGridComponent::LuaSetBendPivotY(lua_State* L) {
  bend_pivot_y = CheckNumberArgument(L, 2);
  return 0;
}

}  // namespace brio
