// TextComponent: measuring and drawing on both text paths, and following the layer's zoom.
#include "scene/text_component.h"

#include <algorithm>
#include <cmath>

#include "base/report.h"
#include "scene/entity.h"
#include "scene/layer.h"
#include "text/alignment.h"
#include "text/bitmap_font_manager.h"
#include "text/text_options.h"
#include "text/true_text.h"
#include "text/unicode_text.h"

namespace brio {
namespace {

// Measures and draws a text component either as true text, with the font rasterized at
// render_scale and scaled back when drawn, or with a bitmap font. Each setter stores its value and
// then remeasures, so the component's size follows its text, font, alignment and limits. The scale
// in use follows the zoom of the layer's root and is updated before measuring. Living components
// are kept in one shared list, which the constructor and destructor maintain.
std::vector<TextComponent*>& Registry() {
  static std::vector<TextComponent*> components;
  return components;
}

}  // namespace

// Returns the live list: creating or destroying a text component while iterating over it
// invalidates the iterators.
const std::vector<TextComponent*>& AllTextComponents() { return Registry(); }

TextComponent::TextComponent() {
  id = "text";
  Registry().push_back(this);
}

TextComponent::~TextComponent() { std::erase(Registry(), this); }

void TextComponent::SetText(std::string value) {
  text = std::move(value);
  RefreshSize();
}

void TextComponent::SetFont(std::string sized_name) {
  font = std::move(sized_name);
  RefreshSize();
}

void TextComponent::SetAlign(std::string value) {
  align = std::move(value);
  // Flags must be parsed before the refresh, which measures with them and not with the text form.
  flags = ParseAlignment(align);
  RefreshSize();
}

void TextComponent::SetMaxWidth(float value) {
  max_width = value;
  // Layout works in globally scaled units: a limit of 200 at a scaling of 1.5 becomes 300. The
  // unscaled value is kept beside it.
  scaled_max_width = value * GlobalFontScaling();
  RefreshSize();
}

void TextComponent::SetMaxHeight(float value) {
  max_height = value;
  scaled_max_height = value * GlobalFontScaling();
  RefreshSize();
}

float TextComponent::LayerZoom() const {
  Layer* layer = owner() ? owner()->layer() : nullptr;
  return layer && layer->root() ? layer->root()->scale_y.value() : 1;
}

float TextComponent::LayerOwnScale() const {
  Layer* layer = owner() ? owner()->layer() : nullptr;
  return layer ? layer->scale_y.value() : 1;
}

float TextComponent::HorizontalScale() const {
  float s = owner() ? owner()->scale_x.value() : 1;
  // The result is used as a divisor when measuring, so zero, infinity and NaN are replaced by 1.
  return s != 0 && std::isfinite(s) ? s : 1;
}

void TextComponent::FollowLayerZoom() {
  float zoom = LayerZoom();
  // Written as a negated comparison so that NaN is refused as well as zero and negative zooms; any
  // of them would spoil render_scale for later updates.
  if (zoom == known_layer_scale || !(zoom > 0)) return;
  // Scaling by the ratio keeps any extra sharpening: a render_scale of 2 at zoom 1 becomes 3 at
  // zoom 1.5.
  render_scale = render_scale / known_layer_scale * zoom;
  known_layer_scale = zoom;
}

void TextComponent::RefreshSize() {
  FollowLayerZoom();
  if (IsTrueTextActive()) {
    float s = HorizontalScale();
    SizedFont sized = ParseSizedFont(font);
    TextSize size = MeasureText(
        {sized.name, sized.size * render_scale, text, s * scaled_max_width, s * scaled_max_height, flags});
    // The limits were multiplied by the horizontal scale, so the result is divided by it: at scale
    // 2 a limit of 200 is measured as 400, and a measured width of 300 is stored as 150.
    SetSize(size.width / s, size.height / s);
  } else {
    BitmapFontManager& fonts = GetBitmapFontManager();
    float scaling = GlobalFontScaling();
    BitmapLayout layout;
    if (!text.empty() && fonts.SelectBitmapFont(font, 0)) {
      fonts.LayoutBitmapText(&layout, Utf8ToUtf16(text), scaled_max_width, scaled_max_height,
                             flags | kAlignMeasureOnly, 0);
    }
    // Dividing by the global scaling brings the layout back to the units of the unscaled limits.
    SetSize(layout.width * fonts.font_scale() / scaling, layout.height * fonts.font_scale() / scaling);
  }
  // Runs on every refresh, so a pivot set earlier does not survive a new text, font, alignment or
  // limit.
  pivot_x = pivot_y = 0;
}

void TextComponent::ResharpenText(const float* factor) {
  float zoom = LayerZoom();
  LogMessage("Resharpening text component. Current layer scale %f, new layer scale %f", double(render_scale),
             double(zoom * LayerOwnScale()));
  if (factor) {
    render_scale = zoom * *factor;
  } else {
    known_layer_scale = zoom * LayerOwnScale();
  }
  // Bitmap fonts do not use render_scale, so there is nothing to measure again.
  if (!IsTrueTextActive()) return;
  float s = HorizontalScale();
  SizedFont sized = ParseSizedFont(font);
  TextSize size = MeasureText(
      {sized.name, sized.size * render_scale, text, s * scaled_max_width, s * scaled_max_height, flags});
  SetSize(size.width / s, size.height / s);
}

void TextComponent::PrepareOrDrawTrueText(bool prepare_only) {
  Placement placement = GetPlacement();
  float s = HorizontalScale();
  SizedFont sized = ParseSizedFont(font);
  uint32_t colour = PackColour(color, DrawAlpha());
  // Undoes the enlargement of the font: size 20 at render_scale 2 is laid out at 40 and drawn at
  // 0.5. The limits are enlarged by the same factor. The owner's horizontal scale serves both
  // axes, so its vertical scale has no effect here.
  float drawn_scale = s / render_scale;
  TrueText_Render(prepare_only,
                  {sized.name, sized.size * render_scale, text, scaled_max_width * render_scale,
                   scaled_max_height * render_scale, flags},
                  {placement.x, placement.y, placement.angle, drawn_scale, drawn_scale, colour});
}

void TextComponent::PreRender() {
  // Uses the same arguments as drawing, so what is prepared matches what Render asks for if
  // nothing changes in between.
  if (IsTrueTextActive() && !text.empty()) PrepareOrDrawTrueText(true);
}

void TextComponent::Render() {
  // Leaves before the render state is begun, so the begin and end calls stay paired. A font that
  // can't be selected draws nothing but still reaches the end call.
  if (text.empty()) return;
  BeginRenderState();
  if (IsTrueTextActive()) {
    PrepareOrDrawTrueText(false);
  } else {
    BitmapFontManager& fonts = GetBitmapFontManager();
    if (fonts.SelectBitmapFont(font, 0)) {
      Placement placement = GetPlacement();
      float scaling = GlobalFontScaling();
      // Bitmap text is laid out in globally scaled units, so the scaling is divided out of the
      // placement here.
      fonts.SetDrawingTransform(placement.x, placement.y, placement.angle, placement.scale_x / scaling,
                                placement.scale_y / scaling);
      fonts.DrawBitmapText(0, 0, text.c_str(), scaled_max_width, scaled_max_height, flags,
                           PackColour(color, DrawAlpha()));
    }
  }
  EndRenderState();
}

}  // namespace brio
