// Render targets of prerendered layers and scenes.
#include "scene/prerender_target.h"

#include "render/renderer.h"
#include "render/texture_manager.h"
#include "scene/game_class.h"

namespace brio {

Texture* CreateScreenTarget(bool alpha) {
  // Both the renderer, for the size, and the texture manager, for the texture, must exist before
  // their accessors are used; callers have to handle null.
  if (!HasRenderer() || !HasTextureManager()) return nullptr;
  const ScreenGeometry& geometry = GetRenderer().Geometry();
  return GetTextureManager().CreateBlankTexture(geometry.screen_width, geometry.screen_height,
                                                {.alpha = alpha, .render_target = true});
}

void DrawScreenTarget(const Texture* target, const GameClass& placement, float alpha) {
  Renderer& renderer = GetRenderer();
  const ScreenGeometry& geometry = renderer.Geometry();
  if (geometry.screen_width == 0) return;
  // The place comes from the object's own fields and not from GetPlacement, so no parent transform
  // is added here. The null second argument means no tint colour.
  renderer.DrawImage(target, nullptr,
                     {.x = placement.x.value(),
                      .y = placement.y.value(),
                      .width = float(geometry.screen_width),
                      .height = float(geometry.screen_height),
                      .angle = placement.angle.value(),
                      .alpha = alpha,
                      .scale_x = placement.scale_x.value(),
                      .scale_y = placement.scale_y.value()});
}

void ReleaseScreenTarget(Texture** target) {
  if (!*target) return;
  // If the texture manager is already gone there is nothing to return the reference to, but the
  // pointer is still cleared, so a second call does nothing.
  if (HasTextureManager()) GetTextureManager().ReleaseReference(*target);
  *target = nullptr;
}

}  // namespace brio
