// RectangleComponent: fitting to another component, and the one untextured quad it draws in its
// tint.
#include "scene/rectangle_component.h"

#include <algorithm>

#include "base/report_sources.h"
#include "render/renderer.h"
#include "scene/component_fitting.h"

namespace brio {

void RectangleComponent::Prepare() {
  Bounds bounds;
  if (!fit_enabled) return;
  if (!FindFitBounds(*this, fit_to_component,
                     {report_source::kRectangleComponent, "rectangle/fitToComponent"}, &bounds)) {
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
