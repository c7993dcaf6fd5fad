// CollidableComponent, the base of the hit areas that mouse dispatch tests points against: size,
// pivot, automatic sizing, pass-through, and the F5 debug drawing they share.
#pragma once

#include "scene/component.h"

namespace brio {

struct Image;

class CollidableComponent : public BaseComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  // Also makes this component the entity's hit area.
  void SetOwner(Entity* entity) override;

  // The hit test, in the coordinates of the layer's space.
  virtual bool IsPointInside(float x, float y) = 0;
  // Recomputes an automatic size from the owner's components; drawing components call it
  // whenever their own size changes. Only areas that size themselves do anything.
  virtual void AutoSize() {}
  virtual bool IsPassThrough() const { return pass_through; }
  virtual void SetWidth(float w) { width = w; }
  virtual void SetHeight(float h) { height = h; }
  virtual void SetSize(float w, float h) {
    width = w;
    height = h;
  }
  // Only the flag: a hit area centres its pivot when it is next sized automatically or loaded.
  void SetAutoPivot(bool on) { auto_pivot = on; }

  bool auto_size = false;
  bool pass_through = false;
  float width = 0, height = 0;
  float pivot_x = 0, pivot_y = 0;
  bool auto_pivot = false;

  // pivot = the rounded-down centre of the size.
  void CentrePivot();

 protected:
  // Whether areas draw themselves this frame: developer mode with F5 held.
  static bool IsDebugDrawingOn();
  // Draws the area's debug shape at opacity 0.3 in `colour`, or red while the mouse is over the
  // area: `image` (or an untextured rectangle when null) with the quad's size, pivot and scale
  // at the area's absolute position and angle.
  void DrawDebugShape(const Image* image, const float colour[3], float width, float height, float pivot_x,
                      float pivot_y, float scale_x, float scale_y);
};

// The union of the bounds of the entity's enabled components that are not excluded from area
// sizing, leaving out `skip` (a component fitting itself to the others); false when none of
// them has bounds.
bool GetComponentBoundsUnion(const Entity& entity, Bounds* bounds, const BaseComponent* skip = nullptr);

}  // namespace brio
