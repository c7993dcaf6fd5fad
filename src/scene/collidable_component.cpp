// CollidableComponent: owner registration as the entity's hit area, the union of
// component bounds that automatic sizing uses, and the shared debug drawing.
#include "scene/collidable_component.h"

#include <cfloat>
#include <cmath>

#include "base/engine_config.h"
#include "render/renderer.h"
#include "render/texture_manager.h"
#include "scene/entity.h"
#include "scene/scene_input.h"

namespace brio {
namespace {

// Ties a hit area to its entity, measures the space the entity's components cover, and draws areas
// for debugging. Derived areas size themselves from GetComponentBoundsUnion. Their Render methods
// first ask IsDebugDrawingOn and then hand their shape to DrawDebugShape, which calls back into
// the area's own hit test to choose the colour.
constexpr float kDebugOpacity = 0.3f;
constexpr float kDebugHitColour[3] = {1, 0, 0};

}  // namespace

// The entity must not be null. The base call comes first, so the owner is already set when the
// entity receives this area.
void CollidableComponent::SetOwner(Entity* entity) {
  BaseComponent::SetOwner(entity);
  entity->SetHitArea(this);
}

// Uses the size as it is now, so call it after a size change: a side of 33 gives 16.5, rounded
// down to 16.
void CollidableComponent::CentrePivot() {
  pivot_x = std::floor(width * 0.5f);
  pivot_y = std::floor(height * 0.5f);
}

bool CollidableComponent::IsDebugDrawingOn() { return GetEngineConfig().dev_mode && IsAreaDebugKeyDown(); }

void CollidableComponent::DrawDebugShape(const Image* image, const float colour[3], float shape_width,
                                         float shape_height, float shape_pivot_x, float shape_pivot_y,
                                         float shape_scale_x, float shape_scale_y) {
  SceneMouse mouse = CurrentMouse();
  const float* tint = IsPointInside(mouse.x, mouse.y) ? kDebugHitColour : colour;
  Placement placement = GetPlacement();
  ImageQuad quad{.x = placement.x,
                 .y = placement.y,
                 .width = shape_width,
                 .height = shape_height,
                 .u_left = 0,
                 .v_top = 0,
                 .u_right = 0,
                 .v_bottom = 0,
                 .angle = placement.angle,
                 .alpha = kDebugOpacity,
                 .scale_x = shape_scale_x,
                 .scale_y = shape_scale_y,
                 .pivot_x = shape_pivot_x,
                 .pivot_y = shape_pivot_y};
  const Texture* texture = image ? image->texture : nullptr;
  // Without a usable texture the coordinates stay at the zeros set above.
  if (texture && texture->width > 0 && texture->height > 0) SetImageCoordinates(quad, *image);
  GetRenderer().DrawImage(texture, tint, quad);
}

bool GetComponentBoundsUnion(const Entity& entity, Bounds* bounds, const BaseComponent* skip) {
  // The inverted start lets the first bounds replace every side. Parts (0, 0, 10, 10) and (5, -5,
  // 20, 8), as left, top, right, bottom, unite to (0, -5, 20, 10).
  Bounds united{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
  bool found = false;
  for (BaseComponent* component : entity.components()) {
    Bounds part;
    if (component == skip || !component->enabled || component->exclude_from_area) continue;
    if (!component->GetBounds(&part)) continue;
    united.left = std::fmin(united.left, part.left);
    united.top = std::fmin(united.top, part.top);
    united.right = std::fmax(united.right, part.right);
    united.bottom = std::fmax(united.bottom, part.bottom);
    found = true;
  }
  // The output is left untouched when nothing was found, so callers must test the result before
  // using it.
  if (found) *bounds = united;
  return found;
}

}  // namespace brio
