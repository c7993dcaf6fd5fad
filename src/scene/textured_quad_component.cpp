// TexturedQuadComponent: holding its image, the layout keys with their warnings, the animated
// range values and the one quad it draws.
#include "scene/textured_quad_component.h"

#include "base/report.h"
#include "render/renderer.h"
#include "scene/entity.h"
#include "scene/layer.h"
#include "scene/layout_fields.h"
#include "script/script_fields.h"

namespace brio {
namespace {

constexpr const char* kSource = "src\\TexturedQuadComponent";
constexpr float kDefaultSide = 100;

const char* OwnerId(const BaseComponent& component) {
  return component.owner() ? component.owner()->id.c_str() : "";
}

}  // namespace

const ScriptClassInfo TexturedQuadComponent::kScriptClass{"TexturedQuadComponent",
                                                          &RenderableComponent::kScriptClass};

TexturedQuadComponent::TexturedQuadComponent() {
  id = "textured_quad";
  width = height = kDefaultSide;
}

void TexturedQuadComponent::RegisterMethods(lua_State* L) {
  RenderableComponent::RegisterMethods(L);
  RegisterMethodLevel<TexturedQuadComponent>(L);
}

void TexturedQuadComponent::SetBitmap(const std::string& name) {
  if (name.empty()) return;
  image_ = GetTextureManager().GetImage(name);  // the image held before is released
  bitmap_name = name;
  if (image_ && auto_size) {
    width = float(image_->right - image_->left);
    height = float(image_->bottom - image_->top);
  }
}

void TexturedQuadComponent::Deserialize(lua_State* L) {
  RenderableComponent::Deserialize(L);
  if (!lua_istable(L, -1)) return;
  if (const char* text = GetStringField(L, "bitmap")) {
    bitmap_name = text;
    if (*text) {
      SetBitmap(text);
    } else if (!image_) {
      ReportWarning(kSource, __LINE__, "Can't find texture '%s' in '%s'", text, OwnerId(*this));
    }
  } else if (owner() && owner()->layer() && owner()->layer()->in_editor) {
    ReportWarning(kSource, __LINE__, "TexturedQuadComponent in %s is missing texture definition",
                  OwnerId(*this));
  }
  float w = width, h = height;
  ReadLayoutNumber(L, "width", &w);
  ReadLayoutNumber(L, "height", &h);
  SetSize(w, h);
  ReadLayoutNumber(L, "minu", &min_u.read);
  ReadLayoutNumber(L, "minv", &min_v.read);
  ReadLayoutNumber(L, "maxu", &max_u.read);
  ReadLayoutNumber(L, "maxv", &max_v.read);
  for (QuadRangeValue* value : {&min_u, &min_v, &max_u, &max_v}) value->animated.Set(value->read);
}

void TexturedQuadComponent::Serialize(lua_State* L) {
  RenderableComponent::Serialize(L);
  if (!lua_istable(L, -1)) return;
  std::string held = image_ && HasTextureManager() ? GetTextureManager().GetImageName(image_->id) : "";
  WriteLayoutString(L, "bitmap", held.c_str());
  WriteLayoutNumber(L, "width", width);
  WriteLayoutNumber(L, "height", height);
  WriteLayoutNumber(L, "minu", min_u.read);
  WriteLayoutNumber(L, "minv", min_v.read);
  WriteLayoutNumber(L, "maxu", max_u.read);
  WriteLayoutNumber(L, "maxv", max_v.read);
}

void TexturedQuadComponent::Update(float dt) {
  for (QuadRangeValue* value : {&min_u, &min_v, &max_u, &max_v}) {
    if (value->animated.interpolating()) value->animated.Advance(dt);
  }
}

void TexturedQuadComponent::Render() {
  const Texture* texture = image_ ? image_->texture : nullptr;
  if (!texture || texture->width <= 0 || texture->height <= 0) return;
  BeginRenderState();
  if (width != 0) {
    ImageQuad quad = PlacedQuad();
    SetImageCoordinates(quad, *image_.get());
    GetRenderer().DrawImage(texture, color, quad);
  }
  EndRenderState();
}

}  // namespace brio
