// CircleAreaComponent: the circle test in the area's scaled space, the radius from bounds, the
// debug circle.
#include "scene/circle_area_component.h"

#include <cmath>

#include "base/engine_config.h"
#include "scene/entity.h"

namespace brio {
namespace {

constexpr const char* kDebugImageName = "framework/gfx/dev_circle";
// The debug image is a circle of this radius around its centre pixel.
constexpr float kDebugImageRadius = 128;
constexpr float kDebugColour[3] = {1, 1, 1};

}  // namespace

CircleAreaComponent::CircleAreaComponent() {
  id = "circle_area";
  if (GetEngineConfig().dev_mode && HasTextureManager())
    debug_image_ = GetTextureManager().GetImage(kDebugImageName);
}

// The circle is centred on the area's position; pivot and rotation play no part.
bool CircleAreaComponent::IsPointInside(float px, float py) {
  Placement placement = GetPlacement();
  float dx = (px - placement.x) / placement.scale_x;
  float dy = (py - placement.y) / placement.scale_y;
  return radius * radius >= dx * dx + dy * dy;
}

void CircleAreaComponent::Prepare() {
  Bounds bounds;
  if (!auto_size || !owner() || !GetComponentBoundsUnion(*owner(), &bounds)) return;
  radius = std::floor((bounds.right - bounds.left) * 0.5f);
}

void CircleAreaComponent::Render() {
  if (!IsDebugDrawingOn()) return;
  // The drawing centres the image on the position; the area keeps that pivot afterwards.
  pivot_x = pivot_y = kDebugImageRadius;
  const Image* image = debug_image_.get();
  float side = 2 * kDebugImageRadius;
  float image_width = image ? float(image->right - image->left) : side;
  float image_height = image ? float(image->bottom - image->top) : side;
  Placement placement = GetPlacement();
  DrawDebugShape(image, kDebugColour, image_width, image_height, kDebugImageRadius, kDebugImageRadius,
                 radius * placement.scale_x / kDebugImageRadius,
                 radius * placement.scale_y / kDebugImageRadius);
}

}  // namespace brio
