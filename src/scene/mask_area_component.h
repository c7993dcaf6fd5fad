// MaskAreaComponent: a hit area shaped by the alpha channel of an image file (a collision mask
// of the shared cache), placed at the area's absolute position, angle and scale.
#pragma once

#include <functional>
#include <string>

#include "render/texture_manager.h"
#include "scene/collidable_component.h"
#include "scene/collision_mask.h"

namespace brio {

class MaskAreaComponent : public CollidableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  MaskAreaComponent() { id = "mask_area"; }
  // Releases the mask instance.
  ~MaskAreaComponent() override;
  bool IsPointInside(float x, float y) override;
  void Render() override;

  // Replaces the mask by the one of `name` (none for an empty name); the size follows the mask.
  void SetMask(const std::string& name);
  const std::string& mask_name() const { return mask_name_; }
  const CollisionMaskInstance* mask() const { return instance_; }

 private:
  std::string mask_name_;
  CollisionMaskInstance* instance_ = nullptr;
  ImageHandle debug_image_;
};

// Called after a mask area has loaded its mask: the app resets the frame clock there, so that
// the loading time does not count as the time of a frame.
void SetMaskLoadedHook(std::function<void()> hook);

}  // namespace brio
