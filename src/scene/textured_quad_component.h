// TexturedQuadComponent: one image of the texture manager stretched to a size of its own, with
// four texture-range values that are kept, animated and reported (drawing uses the whole image).
#pragma once

#include <string>

#include "render/texture_manager.h"
#include "scene/renderable_component.h"

namespace brio {

// A texture-range value: as read from the data, and animated from it.
struct QuadRangeValue {
  float read;
  InterpolatedFloat animated;
};

class TexturedQuadComponent : public RenderableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  TexturedQuadComponent();
  void Update(float dt) override;
  void Render() override;

  // Holds the named image (nothing for an empty name); with autoSize the size becomes the
  // image's rectangle.
  void SetBitmap(const std::string& name);
  const Image* image() const { return image_.get(); }
  // The name the texture manager knows the held image by; "" without one.
  std::string HeldImageName() const;

  std::string bitmap_name;
  bool auto_size = false;
  QuadRangeValue min_u{0, InterpolatedFloat(0)}, min_v{0, InterpolatedFloat(0)};
  QuadRangeValue max_u{1, InterpolatedFloat(1)}, max_v{1, InterpolatedFloat(1)};

 private:
  ImageHandle image_;
};

}  // namespace brio
