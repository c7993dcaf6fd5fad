// RenderableComponent, the base of every drawing component: size and pivot, tint, blend mode or
// explicit blend factors, alpha test, hover highlight, bounds, point test and the render state.
#pragma once

#include <span>
#include <string>

#include "render/renderer.h"
#include "scene/area_script_methods.h"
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

class RenderableComponent : public BaseComponent, public AreaScriptMethods<RenderableComponent> {
 public:
  static const ScriptClassInfo kScriptClass;
  static const std::span<const ScriptMethod<RenderableComponent>> kScriptMethods;

  void RegisterMethods(lua_State* L) override;
  void Deserialize(lua_State* L) override;
  void Serialize(lua_State* L) override;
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

  float width = 0, height = 0;
  float pivot_x = 0, pivot_y = 0;
  bool auto_pivot = false;
  bool mouse_highlight = false;
  float color[3] = {1, 1, 1};
  int blending = 1;
  int blend_src = kBlendFactorUnset, blend_dst = kBlendFactorUnset;
  int alpha_test_function = kNoAlphaTest;
  InterpolatedFloat alpha_test_value;

  int LuaSetMouseHighlight(lua_State* L);
  int LuaMouseHighlight(lua_State* L);
  int LuaSetColor(lua_State* L);
  int LuaColor(lua_State* L);
  int LuaSetAlphaTestValue(lua_State* L);
  int LuaAlphaTestValue(lua_State* L);
  int LuaSetAlphaTestFunction(lua_State* L);
  int LuaAlphaTestFunction(lua_State* L);
  int LuaSetBlending(lua_State* L);
  int LuaBlending(lua_State* L);
  int LuaSetBlendingSrc(lua_State* L);
  int LuaSetBlendingDst(lua_State* L);
  int LuaBlendingSrc(lua_State* L);
  int LuaBlendingDst(lua_State* L);

 private:
  // Lets the owner's hit area follow a new size.
  void ResizeHitArea();
};

}  // namespace brio
