// The script methods of BitmapComponent.
#include "scene/bitmap_component.h"
#include "scene/scene_lua_helpers.h"

namespace brio {
namespace {

const ScriptMethod<BitmapComponent> kBitmapComponentMethods[] = {
    {"SetBitmap", &BitmapComponent::LuaSetBitmap},
    {"Bitmap", &BitmapComponent::LuaBitmap},
    {"SetCrop", &BitmapComponent::LuaSetCrop},
    {"DisableCrop", &BitmapComponent::LuaDisableCrop},
    {"SetSkipDrawing", &BitmapComponent::LuaSetSkipDrawing},
    {"SkipDrawing", &BitmapComponent::LuaSkipDrawing},
    {"GetSourceFileScale", &BitmapComponent::LuaGetSourceFileScale},
};

}  // namespace

const std::span<const ScriptMethod<BitmapComponent>> BitmapComponent::kScriptMethods =
    kBitmapComponentMethods;

int BitmapComponent::LuaSetBitmap(lua_State* L) {
  SetBitmap(CheckStringArgument(L, 2));
  return 0;
}

int BitmapComponent::LuaBitmap(lua_State* L) {
  lua_pushstring(L, BitmapName().c_str());
  return 1;
}

int BitmapComponent::LuaSetCrop(lua_State* L) {
  CropMargins margins;
  margins.left = CheckNumberArgument(L, 2);
  margins.top = CheckNumberArgument(L, 3);
  margins.right = CheckNumberArgument(L, 4);
  margins.bottom = CheckNumberArgument(L, 5);
  crop = margins;
  crop_enabled = true;
  return 0;
}

int BitmapComponent::LuaDisableCrop(lua_State* L) {
  crop_enabled = false;
  return 0;
}

int BitmapComponent::LuaSetSkipDrawing(lua_State* L) {
  skip_drawing = CheckBoolArgument(L);
  return 0;
}

int BitmapComponent::LuaSkipDrawing(lua_State* L) { return PushBool(L, skip_drawing); }

int BitmapComponent::LuaGetSourceFileScale(lua_State* L) {
  return PushNumber(L, image() ? image()->source_file_scale : 0);
}

}  // namespace brio
