// The script methods that drawing components and hit areas share: both are rectangles with a size
// and a pivot. A component class derives from AreaScriptMethods<itself> and lists the methods in
// its own method table; it provides width, height, pivot_x, pivot_y, auto_pivot, IsPointInside,
// SetWidth, SetHeight, SetSize and SetAutoPivot.
#pragma once

#include "scene/scene_lua_helpers.h"

namespace brio {

template <class Self>
class AreaScriptMethods {
 public:
  int LuaIsPointInside(lua_State* L) {
    float px = CheckNumberArgument(L, 2);
    float py = CheckNumberArgument(L, 3);
    return PushBool(L, self().IsPointInside(px, py));
  }

  int LuaWidth(lua_State* L) { return PushNumber(L, self().width); }
  int LuaHeight(lua_State* L) { return PushNumber(L, self().height); }
  int LuaSize(lua_State* L) { return PushNumber(L, self().width) + PushNumber(L, self().height); }

  int LuaSetWidth(lua_State* L) {
    self().SetWidth(CheckNumberArgument(L, 2));
    return 0;
  }

  int LuaSetHeight(lua_State* L) {
    self().SetHeight(CheckNumberArgument(L, 2));
    return 0;
  }

  int LuaSetSize(lua_State* L) {
    float w = CheckNumberArgument(L, 2);
    float h = CheckNumberArgument(L, 3);
    self().SetSize(w, h);
    return 0;
  }

  int LuaPivot(lua_State* L) { return PushNumber(L, self().pivot_x) + PushNumber(L, self().pivot_y); }
  int LuaPivotX(lua_State* L) { return PushNumber(L, self().pivot_x); }
  int LuaPivotY(lua_State* L) { return PushNumber(L, self().pivot_y); }

  int LuaSetPivot(lua_State* L) {
    self().pivot_x = OptNumberArgument(L, 2, 0);
    self().pivot_y = OptNumberArgument(L, 3, 0);
    return 0;
  }

  int LuaSetPivotX(lua_State* L) {
    self().pivot_x = CheckNumberArgument(L, 2);
    return 0;
  }

  int LuaSetPivotY(lua_State* L) {
    self().pivot_y = CheckNumberArgument(L, 2);
    return 0;
  }

  int LuaIsAutoPivot(lua_State* L) { return PushBool(L, self().auto_pivot); }

  int LuaSetAutoPivot(lua_State* L) {
    self().SetAutoPivot(CheckBoolArgument(L));
    return 0;
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace brio
