// TextComponent: a string shown on an entity through TrueText or the bitmap fonts, its size kept
// equal to the measured text, re-rasterised sharper or softer as its layer zooms.
#pragma once

#include <string>
#include <vector>

#include "scene/renderable_component.h"

namespace brio {

class TextComponent : public RenderableComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  TextComponent();
  ~TextComponent() override;
  // Rasterises the text ahead of drawing (TrueText only).
  void PreRender() override;
  void Render() override;

  void SetText(std::string text);
  void SetFont(std::string sized_name);
  void SetAlign(std::string align);
  // The limits as set; they are scaled by the global font scaling of this moment.
  void SetMaxWidth(float value);
  void SetMaxHeight(float value);
  // Follows a changed layer zoom, then measures the text into the component's size.
  void RefreshSize();
  // With a factor: render scale = layer zoom × factor; without, the layer's zoom and scale are
  // taken as known. Then the text is measured again.
  void ResharpenText(const float* factor);
  // The scaled font size when the layer zoom differs from the one the text was laid out for.
  void FollowLayerZoom();

  std::string font = "common30";
  std::string text;
  std::string align = "top left";
  int flags = 9;
  float max_width = 0, max_height = 0;
  float scaled_max_width = 0, scaled_max_height = 0;
  float known_layer_scale = 1;
  float render_scale = 1;
  float chain_scale = 1;  // the product of the entity chain's scale factors, refreshed on load

 private:
  float LayerZoom() const;
  float LayerOwnScale() const;
  // The entity's horizontal scale (never 0, so sizes can be divided by it).
  float HorizontalScale() const;
  void PrepareOrDrawTrueText(bool prepare_only);
};

// Every living text component, in the order they were made.
const std::vector<TextComponent*>& AllTextComponents();

}  // namespace brio
