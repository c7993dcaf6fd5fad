// TexturedQuadComponent: holding its image, the animated range values and the one quad it draws.
#include "scene/textured_quad_component.h"

#include "render/renderer.h"

namespace brio {
namespace {

constexpr float kDefaultSide = 100;

}  // namespace

TexturedQuadComponent::TexturedQuadComponent() {
  id = "textured_quad";
  width = height = kDefaultSide;
}

void TexturedQuadComponent::SetBitmap(const std::string& name) {
  if (name.empty()) return;
  image_ = GetTextureManager().GetImage(name);  // the image held before is released
  // Kept even when no image was found, so bitmap_name can name an image that is not held, while
  // HeldImageName answers "".
  bitmap_name = name;
  if (image_ && auto_size) {
    width = float(image_->right - image_->left);
    height = float(image_->bottom - image_->top);
  }
}

std::string TexturedQuadComponent::HeldImageName() const {
  return image_ && HasTextureManager() ? GetTextureManager().GetImageName(image_->id) : "";
}

void TexturedQuadComponent::Update(float dt) {
  for (QuadRangeValue* value : {&min_u, &min_v, &max_u, &max_v}) {
    if (value->animated.interpolating()) value->animated.Advance(dt);
  }
}

void TexturedQuadComponent::Render() {
  const Texture* texture = image_ ? image_->texture : nullptr;
  // Leaves before BeginRenderState, so that each begin is matched by the end below.
  if (!texture || texture->width <= 0 || texture->height <= 0) return;
  BeginRenderState();
  // A zero width skips only the drawing; EndRenderState must still run to close the state begun
  // above.
  if (width != 0) {
    ImageQuad quad = PlacedQuad();
    SetImageCoordinates(quad, *image_.get());
    GetRenderer().DrawImage(texture, color, quad);
  }
  EndRenderState();
}

}  // namespace brio
