// The script methods of TexturedQuadComponent. BitmapHeight reports the image rectangle's
// horizontal extent and BitmapWidth its vertical one, the other way round from QuadWidth and
// QuadHeight, as games written for the engine expect.
#include <cmath>

#include "scene/scene_lua_helpers.h"
#include "scene/textured_quad_component.h"

namespace brio {
namespace {

const ScriptMethod<TexturedQuadComponent> kTexturedQuadMethods[] = {
    {"SetBitmap", &TexturedQuadComponent::LuaSetBitmap},
    {"GetBitmap", &TexturedQuadComponent::LuaGetBitmap},
    {"BitmapHeight", &TexturedQuadComponent::LuaBitmapHeight},
    {"BitmapWidth", &TexturedQuadComponent::LuaBitmapWidth},
    {"QuadWidth", &TexturedQuadComponent::LuaQuadWidth},
    {"QuadHeight", &TexturedQuadComponent::LuaQuadHeight},
    {"SetQuadWidth", &TexturedQuadComponent::LuaSetQuadWidth},
    {"SetQuadHeight", &TexturedQuadComponent::LuaSetQuadHeight},
    {"MinU", &TexturedQuadComponent::LuaMinU},
    {"MinV", &TexturedQuadComponent::LuaMinV},
    {"MaxU", &TexturedQuadComponent::LuaMaxU},
    {"MaxV", &TexturedQuadComponent::LuaMaxV},
    {"SetMinU", &TexturedQuadComponent::LuaSetRangeValue},
    {"SetMinV", &TexturedQuadComponent::LuaSetRangeValue},
    {"SetMaxU", &TexturedQuadComponent::LuaSetRangeValue},
    {"SetMaxV", &TexturedQuadComponent::LuaSetRangeValue},
    {"MinMaxUV", &TexturedQuadComponent::LuaMinMaxUV},
    {"AutoSize", &TexturedQuadComponent::LuaAutoSize},
    {"SetAutoSize", &TexturedQuadComponent::LuaSetAutoSize},
};

// The value truncated toward zero (an infinity stays as it is instead of overflowing an int).
int PushTruncated(lua_State* L, float value) {
  lua_pushnumber(L, std::trunc(value));
  return 1;
}

}  // namespace

const std::span<const ScriptMethod<TexturedQuadComponent>> TexturedQuadComponent::kScriptMethods =
    kTexturedQuadMethods;

int TexturedQuadComponent::LuaSetBitmap(lua_State* L) {
  SetBitmap(CheckStringArgument(L, 2));
  return 0;
}

int TexturedQuadComponent::LuaGetBitmap(lua_State* L) {
  lua_pushstring(L, bitmap_name.c_str());
  return 1;
}

int TexturedQuadComponent::LuaBitmapHeight(lua_State* L) {
  const Image* held = image();
  return PushNumber(L, held ? float(held->right - held->left) * held->size_factor : 0);
}

int TexturedQuadComponent::LuaBitmapWidth(lua_State* L) {
  const Image* held = image();
  return PushNumber(L, held ? float(held->bottom - held->top) * held->size_factor : 0);
}

int TexturedQuadComponent::LuaQuadWidth(lua_State* L) { return PushTruncated(L, width); }

int TexturedQuadComponent::LuaQuadHeight(lua_State* L) { return PushTruncated(L, height); }

int TexturedQuadComponent::LuaSetQuadWidth(lua_State* L) {
  width = OptNumberArgument(L, 2, 0);
  return 0;
}

int TexturedQuadComponent::LuaSetQuadHeight(lua_State* L) {
  height = OptNumberArgument(L, 2, 0);
  return 0;
}

int TexturedQuadComponent::LuaMinU(lua_State* L) { return PushNumber(L, min_u.animated.value()); }
int TexturedQuadComponent::LuaMinV(lua_State* L) { return PushNumber(L, min_v.animated.value()); }
int TexturedQuadComponent::LuaMaxU(lua_State* L) { return PushNumber(L, max_u.animated.value()); }
int TexturedQuadComponent::LuaMaxV(lua_State* L) { return PushNumber(L, max_v.animated.value()); }

// The range values are set from data only.
int TexturedQuadComponent::LuaSetRangeValue(lua_State* L) { return 0; }

int TexturedQuadComponent::LuaMinMaxUV(lua_State* L) {
  for (const QuadRangeValue* value : {&min_u, &min_v, &max_u, &max_v}) PushNumber(L, value->animated.value());
  return 4;
}

int TexturedQuadComponent::LuaAutoSize(lua_State* L) { return PushBool(L, auto_size); }

int TexturedQuadComponent::LuaSetAutoSize(lua_State* L) {
  auto_size = lua_toboolean(L, 2);
  return 0;
}

}  // namespace brio
