// RectangleComponent: its layout keys, fitting to another component, and the one untextured quad
// it draws in its tint.
#include "scene/rectangle_component.h"

#include <algorithm>

#include "render/renderer.h"
#include "scene/component_fitting.h"
#include "scene/layout_fields.h"

namespace brio {

const ScriptClassInfo RectangleComponent::kScriptClass{"RectangleComponent",
                                                       &RenderableComponent::kScriptClass};

void RectangleComponent::Deserialize(lua_State* L) {
  RenderableComponent::Deserialize(L);
  if (!lua_istable(L, -1)) return;
  if (HasLayoutNumber(L, "w") && HasLayoutNumber(L, "h")) {
    ReadLayoutNumber(L, "w", &width);
    ReadLayoutNumber(L, "h", &height);
  }
  ReadLayoutNumber(L, "width", &width);
  ReadLayoutNumber(L, "height", &height);
  lua_getfield(L, -1, "fitToComponent");
  if (lua_type(L, -1) == LUA_TSTRING) {
    fit_to_component = lua_tostring(L, -1);
    fit_enabled = !fit_to_component.empty();
    lua_pop(L, 1);
    ReadLayoutNumber(L, "padding", &padding);
  } else {
    lua_pop(L, 1);
  }
}

void RectangleComponent::Serialize(lua_State* L) {
  RenderableComponent::Serialize(L);
  if (!lua_istable(L, -1)) return;
  WriteLayoutNumber(L, "width", width);
  WriteLayoutNumber(L, "height", height);
  WriteLayoutString(L, "fitToComponent", fit_to_component.c_str());
  WriteLayoutNumber(L, "padding", padding);
}

void RectangleComponent::Prepare() {
  Bounds bounds;
  if (!fit_enabled) return;
  if (!FindFitBounds(*this, fit_to_component, {"src\\RectangleComponent", "rectangle/fitToComponent"},
                     &bounds)) {
    return;
  }
  SetSize(std::max(width, bounds.right - bounds.left + 2 * padding),
          std::max(height, bounds.bottom - bounds.top + 2 * padding));
}

void RectangleComponent::Render() {
  BeginRenderState();
  if (width != 0) {
    ImageQuad quad = PlacedQuad();
    quad.u_right = quad.v_bottom = 0;  // untextured: every coordinate 0
    GetRenderer().DrawImage(nullptr, color, quad);
  }
  EndRenderState();
}

}  // namespace brio
