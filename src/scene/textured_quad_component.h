// TexturedQuadComponent: one image of the texture manager stretched to a size of its own, with
// four texture-range values that are kept, animated and reported (drawing uses the whole image).
#pragma once

#include <span>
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
  static const std::span<const ScriptMethod<TexturedQuadComponent>> kScriptMethods;

  TexturedQuadComponent();
  void RegisterMethods(lua_State* L) override;
  void Deserialize(lua_State* L) override;
  void Serialize(lua_State* L) override;
  void Update(float dt) override;
  void Render() override;

  // Holds the named image (nothing for an empty name); with autoSize the size becomes the
  // image's rectangle.
  void SetBitmap(const std::string& name);
  const Image* image() const { return image_.get(); }

  std::string bitmap_name;
  bool auto_size = false;
  QuadRangeValue min_u{0, InterpolatedFloat(0)}, min_v{0, InterpolatedFloat(0)};
  QuadRangeValue max_u{1, InterpolatedFloat(1)}, max_v{1, InterpolatedFloat(1)};

  int LuaSetBitmap(lua_State* L);
  int LuaGetBitmap(lua_State* L);
  int LuaBitmapHeight(lua_State* L);
  int LuaBitmapWidth(lua_State* L);
  int LuaQuadWidth(lua_State* L);
  int LuaQuadHeight(lua_State* L);
  int LuaSetQuadWidth(lua_State* L);
  int LuaSetQuadHeight(lua_State* L);
  int LuaMinU(lua_State* L);
  int LuaMinV(lua_State* L);
  int LuaMaxU(lua_State* L);
  int LuaMaxV(lua_State* L);
  int LuaSetRangeValue(lua_State* L);
  int LuaMinMaxUV(lua_State* L);
  int LuaAutoSize(lua_State* L);
  int LuaSetAutoSize(lua_State* L);

 private:
  ImageHandle image_;
};

}  // namespace brio
