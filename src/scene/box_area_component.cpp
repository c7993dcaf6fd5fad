// BoxAreaComponent: the pivot-relative rectangle test in the area's local space, automatic sizing
// from the entity's components, and its debug box.
#include "scene/box_area_component.h"

#include <cmath>

#include "scene/entity.h"

namespace brio {
namespace {

constexpr float kDebugColour[3] = {1, 1, 1};
constexpr float kDefaultSide = 33;

}  // namespace

const ScriptClassInfo BoxAreaComponent::kScriptClass{
    .name = "BoxAreaComponent",
    .base = &CollidableComponent::kScriptClass,
    .about =
        "A hit area of the component's rectangle (33 × 33 at first) about its pivot, turned and scaled with "
        "it; with automatic sizing it covers its entity's components."};

BoxAreaComponent::BoxAreaComponent() {
  id = "box_area";
  width = height = kDefaultSide;
}

bool BoxAreaComponent::IsPointInside(float px, float py) {
  float lx, ly;
  ToLocalSpace(px, py, &lx, &ly);
  return -pivot_x <= lx && lx < width - pivot_x && -pivot_y <= ly && ly < height - pivot_y;
}

void BoxAreaComponent::AutoSize() {
  Bounds bounds;
  if (!auto_size || !owner() || !GetComponentBoundsUnion(*owner(), &bounds)) return;
  width = bounds.right - bounds.left;
  height = bounds.bottom - bounds.top;
  if (auto_pivot) {
    CentrePivot();
  } else {
    // The area covers exactly the union (0 - x: a union from 0 gives the pivot 0, not -0).
    pivot_x = 0 - bounds.left;
    pivot_y = 0 - bounds.top;
  }
}

void BoxAreaComponent::Render() {
  if (!IsDebugDrawingOn() || width == 0) return;
  Placement placement = GetPlacement();
  DrawDebugShape(nullptr, kDebugColour, width, height, pivot_x, pivot_y, placement.scale_x,
                 placement.scale_y);
}

}  // namespace brio
