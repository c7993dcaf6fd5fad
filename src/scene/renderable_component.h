// RenderableComponent, the base of every drawing component: size and pivot, tint, blend mode or
// explicit blend factors, alpha test, hover highlight, bounds, point test and the render state.
#pragma once

#include <string>

#include "render/renderer.h"
#include "scene/component.h"

namespace brio {

// A blend factor that has not been set: drawing then follows the blend mode.
inline constexpr int kBlendFactorUnset = 0;
// The alpha test function that means "no alpha test".
inline constexpr int kNoAlphaTest = 7;

// The names scripts and layout data use for blend modes, factors and alpha tests.
void ParseColor(const char* text, float rgb[3]);
int ParseBlendMode(const char* name);
int ParseBlendFactor(const char* name);        // kBlendFactorUnset when unknown
int ParseAlphaTestFunction(const char* name);  // kNoAlphaTest when unknown
const char* BlendModeName(int mode);
const char* BlendFactorName(int factor);  // "" when unset
const char* AlphaTestFunctionName(int function);

class RenderableComponent : public BaseComponent {
 public:
  static const ScriptClassInfo kScriptClass;

  void UpdateInterpolations(float dt) override;
  bool GetBounds(Bounds* bounds) override;

  virtual void SetWidth(float w);
  virtual void SetHeight(float h);
  virtual void SetSize(float w, float h);
  // True for a point of the layer's space inside the component's pivot-relative rectangle.
  virtual bool IsPointInside(float px, float py);

  void SetAutoPivot(bool on);
  // The tint as "%.6x" of its clamped channels.
  std::string ColorText() const;

  // The state every drawing subclass sets around its drawing.
  void BeginRenderState() const;
  void EndRenderState() const;
  // The absolute alpha, faded by the owner's hover highlight when mouseHighlight is on.
  float DrawAlpha() const;
  // The component's rectangle at its placement, with its pivot and DrawAlpha(), for DrawImage;
  // the texture coordinates are the caller's.
  ImageQuad PlacedQuad() const;

  // All read when drawing; the flags first, where they pack next to the base's last field.
  bool auto_pivot = false;
  bool mouse_highlight = false;
  float width = 0, height = 0;
  float pivot_x = 0, pivot_y = 0;
  float color[3] = {1, 1, 1};
  int blending = 1;
  int blend_src = kBlendFactorUnset, blend_dst = kBlendFactorUnset;
  int alpha_test_function = kNoAlphaTest;
  InterpolatedFloat alpha_test_value;

 private:
  // Lets the owner's hit area follow a new size.
  void ResizeHitArea();
};

}  // namespace brio
