// BitmapComponent: one image of the texture manager drawn at the component's place, optionally
// cropped by margins on each side.
#pragma once

#include <string>

#include "render/texture_manager.h"
#include "scene/renderable_component.h"

namespace brio {

struct CropMargins {
  float left = 0, top = 0, right = 0, bottom = 0;
};

class BitmapComponent : public RenderableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  BitmapComponent();
  ~BitmapComponent() override;
  void Render() override;

  // Holds the named image and takes its display size; an empty name changes nothing.
  virtual void SetBitmap(const std::string& name);
  // The name the texture manager knows the held image by, else the name the data gave.
  std::string BitmapName() const;
  const ImageHandle& image() const { return image_; }

  // Bitmap components alive now, animated grids included.
  static int LiveCount();

  // SetBitmap with the loading options layout data may ask for: 16-bit dithering forced on, and
  // full alpha precision for an alpha-tested image.
  void LoadBitmapFromData(const std::string& name, bool dither);

  // What drawing reads comes first, right after the renderable fields.
  bool skip_drawing = false;
  bool crop_enabled = false;

 private:
  ImageHandle image_;

 public:
  CropMargins crop;
  std::string bitmap_name;
};

// The image's display scale; 0 counts as 1.
float DisplaySizeFactor(const Image& image);
// A texture with a size and a non-empty region in it: what drawing an image needs.
bool IsDrawable(const Image& image);

}  // namespace brio
