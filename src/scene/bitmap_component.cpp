// BitmapComponent: image lookup and display size, cropped drawing and the live count of bitmap
// components.
#include "scene/bitmap_component.h"

#include <cmath>

#include "base/engine_config.h"
#include "render/pixel_conversion.h"
#include "render/renderer.h"

namespace brio {
namespace {

// Turns an image name into a held image with a display size, and draws that image as one quad.
// SetBitmap does the lookup and sets width and height; LoadBitmapFromData wraps it in temporary
// process-wide loading switches. Render depends on the size set there and combines it with the
// crop margins and the component's placement.
int live_bitmaps = 0;

// Restores a process-wide switch when a load under other settings is over.
class ScopedSwitch {
 public:
  // saved_ takes the old value before the body overwrites the target, which must outlive this
  // object.
  ScopedSwitch(bool* target, bool value) : target_(target), saved_(*target) { *target = value; }
  ~ScopedSwitch() { *target_ = saved_; }

 private:
  bool* target_;
  bool saved_;
};

// Can only force dithering on: with false the current setting stays in force for the load. The
// saved setting is put back in both cases.
class ScopedDithering {
 public:
  explicit ScopedDithering(bool on) : saved_(IsDithering16BitEnabled()) {
    if (on) SetDithering16Bit(true);
  }
  ~ScopedDithering() { SetDithering16Bit(saved_); }

 private:
  bool saved_;
};

}  // namespace

// Treating 0 as 1 also keeps Render's divisions by this factor defined.
float DisplaySizeFactor(const Image& image) { return image.size_factor == 0 ? 1.0f : image.size_factor; }

// The non-empty region matters beyond visibility, since Render divides by its width and height
// when cropping.
bool IsDrawable(const Image& image) {
  return image.texture && image.texture->width > 0 && image.texture->height > 0 && image.right > image.left &&
         image.bottom > image.top;
}

BitmapComponent::BitmapComponent() {
  id = "bitmap";
  ++live_bitmaps;
}

BitmapComponent::~BitmapComponent() { --live_bitmaps; }

int BitmapComponent::LiveCount() { return live_bitmaps; }

void BitmapComponent::SetBitmap(const std::string& name) {
  if (name.empty() || !HasTextureManager()) return;
  image_ = GetTextureManager().GetImage(name);
  if (!image_) return;
  // A region from 10 to 74 with factor 0.5 gives a width of 64 * 0.5 = 32.
  float factor = DisplaySizeFactor(*image_.get());
  width = float(image_->right - image_->left) * factor;
  height = float(image_->bottom - image_->top) * factor;
  // The centre depends on the size just set, so it is computed again here.
  if (auto_pivot) SetAutoPivot(true);
}

std::string BitmapComponent::BitmapName() const {
  if (!image_) return "";
  std::string name = HasTextureManager() ? GetTextureManager().GetImageName(image_->id) : "";
  return name.empty() ? bitmap_name : name;
}

void BitmapComponent::LoadBitmapFromData(const std::string& name, bool dither) {
  ScopedDithering dithering(dither);
  // An alpha-tested image keeps every bit of its alpha channel.
  bool& tex_16bit = GetEngineConfig().tex_16bit;
  // Without an alpha test the switch is set to the value it already has. Both guards live until
  // SetBitmap has returned, so the load runs under these settings.
  ScopedSwitch full_alpha(&tex_16bit, alpha_test_function != kNoAlphaTest ? false : tex_16bit);
  SetBitmap(name);
}

// Uncropped, the image's coordinates are exactly those an immediate sprite of it gets.
void BitmapComponent::Render() {
  if (skip_drawing || !image_ || !IsDrawable(*image_.get())) return;
  const Image& image = *image_.get();
  CropMargins margins = crop_enabled ? crop : CropMargins{};
  float drawn_width = width - margins.left - margins.right;
  if (drawn_width == 0) return;
  BeginRenderState();
  Placement place = GetPlacement();
  // Without rotation, a left margin of 10 at scale 2 moves x by 20, which keeps the remaining
  // pixels where they were uncropped.
  ImageQuad quad{.x = place.x + margins.left * place.scale_x,
                 .y = place.y + margins.top * place.scale_y,
                 .width = drawn_width,
                 .height = height - margins.top - margins.bottom,
                 .angle = place.angle,
                 .alpha = DrawAlpha(),
                 .scale_x = place.scale_x,
                 .scale_y = place.scale_y,
                 .pivot_x = pivot_x,
                 .pivot_y = pivot_y};
  SetImageCoordinates(quad, image);
  if (crop_enabled) {
    // du and dv are texture coordinates per source pixel and must be taken before the edges move.
    // Margins are in display pixels, hence the division by s: for 100 source pixels spanning u 0
    // to 0.5, du is 0.005, and a left margin of 20 at factor 2 is 10 source pixels, so u_left
    // becomes 0.05.
    float du = (quad.u_right - quad.u_left) / float(image.right - image.left);
    float dv = (quad.v_bottom - quad.v_top) / float(image.bottom - image.top);
    float s = DisplaySizeFactor(image);
    quad.u_left += margins.left / s * du;
    quad.v_top += margins.top / s * dv;
    quad.u_right -= margins.right * du / s;
    quad.v_bottom -= margins.bottom * dv / s;
  }
  GetRenderer().DrawImage(image.texture, color, quad);
  EndRenderState();
}

}  // namespace brio
