// The script methods that drawing components and hit areas share: both are rectangles with a size
// and a pivot. A component class lists AreaScriptMethods<itself>() in its method table; it
// provides width, height, pivot_x, pivot_y, auto_pivot, IsPointInside, SetWidth, SetHeight,
// SetSize and SetAutoPivot.
#pragma once

#include <array>

#include "scene/scene_lua_helpers.h"

namespace brio {

// Exposes the size, pivot and hit test of a rectangular component to Lua. Each template reads its
// arguments from stack index 2 on, index 1 being the object of a colon call, and returns how many
// results it left on the stack, so the setters return 0. Size changes go through the component's
// own setters so that a class can react to them, while pivot changes write the fields directly.
// The table at the end binds these functions to their script names for one component class.
template <class Self>
int AreaIsPointInside(Self& self, lua_State* L) {
  float px = CheckNumberArgument(L, 2);
  float py = CheckNumberArgument(L, 3);
  return PushBool(L, self.IsPointInside(px, py));
}

template <class Self>
int AreaSize(Self& self, lua_State* L) {
  return PushNumber(L, self.width) + PushNumber(L, self.height);
}

template <class Self>
int AreaSetWidth(Self& self, lua_State* L) {
  self.SetWidth(CheckNumberArgument(L, 2));
  return 0;
}

template <class Self>
int AreaSetHeight(Self& self, lua_State* L) {
  self.SetHeight(CheckNumberArgument(L, 2));
  return 0;
}

template <class Self>
int AreaSetSize(Self& self, lua_State* L) {
  // Both numbers are read before the component is touched, so width and height change in one
  // SetSize call and no code sees one new and one old side.
  float w = CheckNumberArgument(L, 2);
  float h = CheckNumberArgument(L, 3);
  self.SetSize(w, h);
  return 0;
}

template <class Self>
int AreaPivot(Self& self, lua_State* L) {
  return PushNumber(L, self.pivot_x) + PushNumber(L, self.pivot_y);
}

// Missing or non-numeric coordinates count as 0.
template <class Self>
int AreaSetPivot(Self& self, lua_State* L) {
  // SetPivot(5) gives the pivot (5, 0) and drops the old y; SetPivotX is the call that keeps it.
  // auto_pivot stays as it was, so while it is true a later automatic centring replaces these
  // values.
  self.pivot_x = OptNumberArgument(L, 2, 0);
  self.pivot_y = OptNumberArgument(L, 3, 0);
  return 0;
}

template <class Self>
int AreaSetAutoPivot(Self& self, lua_State* L) {
  // Calls the method instead of writing the flag, because a class may centre at once;
  // CollidableComponent's version only stores the flag.
  self.SetAutoPivot(CheckBoolArgument(L));
  return 0;
}

// The array size must follow the list: an entry too many does not compile, and one too few leaves
// a blank entry at the end.
template <class Self>
constexpr std::array<ScriptMethod, 15> AreaScriptMethods() {
  return {{
      {"IsPointInside",
       Method<&AreaIsPointInside<Self>>,
       {"x, y → boolean", "whether the point (in the layer's space) lies inside"}},
      {"Width", FieldGetter<&Self::width>, {"→ number", "the width"}},
      {"Height", FieldGetter<&Self::height>, {"→ number", "the height"}},
      {"Size", Method<&AreaSize<Self>>, {"→ width, height", "the size"}},
      {"SetWidth",
       Method<&AreaSetWidth<Self>>,
       {"number", "the width (a drawing component sizes its entity's automatic hit area again)"}},
      {"SetHeight", Method<&AreaSetHeight<Self>>, {"number", "the height, the same way"}},
      {"SetSize", Method<&AreaSetSize<Self>>, {"width, height", "both, the same way"}},
      {"Pivot",
       Method<&AreaPivot<Self>>,
       {"→ x, y", "the pivot: the point of the rectangle that lies at the component's position"}},
      {"PivotX", FieldGetter<&Self::pivot_x>, {"→ number", "the pivot's x"}},
      {"PivotY", FieldGetter<&Self::pivot_y>, {"→ number", "the pivot's y"}},
      {"SetPivot",
       Method<&AreaSetPivot<Self>>,
       {"[x = 0, y = 0]", "the pivot (a missing or non-numeric coordinate is 0)"}},
      {"SetPivotX", FieldSetter<&Self::pivot_x>, {"number", "the pivot's x"}},
      {"SetPivotY", FieldSetter<&Self::pivot_y>, {"number", "the pivot's y"}},
      {"IsAutoPivot", FieldGetter<&Self::auto_pivot>, {"→ boolean", "the pivot is kept at the centre"}},
      {"SetAutoPivot",
       Method<&AreaSetAutoPivot<Self>>,
       {"boolean",
        "with true the pivot is the rounded-down centre: at once for a drawing component, from its next "
        "automatic sizing or layout for a hit area"}},
  }};
}

}  // namespace brio
