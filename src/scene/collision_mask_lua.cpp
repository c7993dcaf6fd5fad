// The gfx_collision_mask_ functions. A handle is a light userdata of a mask instance; a handle
// that names no live instance (never made, or released) is treated as missing.
#include "scene/collision_mask_lua.h"

#include <cstring>

#include "scene/collision_mask.h"
#include "script/script_arguments.h"

namespace brio {
namespace {

// The channel argument: "alpha", "blue" or "green"; anything else is red.
MaskChannel ChannelArgument(lua_State* L, int index) {
  // The type is tested first because lua_tostring gives null for a value that is neither string
  // nor number, which strcmp can't take, and turns a number on the stack into a string. So a
  // missing argument, nil or 3 selects red.
  if (lua_type(L, index) != LUA_TSTRING) return MaskChannel::kRed;
  const char* name = lua_tostring(L, index);
  if (std::strcmp(name, "alpha") == 0) return MaskChannel::kAlpha;
  if (std::strcmp(name, "blue") == 0) return MaskChannel::kBlue;
  if (std::strcmp(name, "green") == 0) return MaskChannel::kGreen;
  return MaskChannel::kRed;
}

// The live instance of the handle at `index`; otherwise the script error "<function>(NULL)".
CollisionMaskInstance* CheckHandle(lua_State* L, int index, const char* function) {
  // A value of another type, a full userdata included, becomes null here, and null is never live.
  void* handle = lua_type(L, index) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, index) : nullptr;
  // The pointer is looked up by address among the live instances and not dereferenced, so a handle
  // whose instance is already freed can be tested. The cast below relies on the error leaving this
  // function.
  if (!IsLiveCollisionMaskInstance(handle)) RaiseScriptError(L, "%s(NULL)", function);
  return static_cast<CollisionMaskInstance*>(handle);
}

int GfxCollisionMaskLoad(lua_State* L) {
  const char* file = CheckStringArgument(L, 1);
  // A pivot left out becomes -1, which selects the centre for that axis alone: on a mask 33 pixels
  // wide and 20 high, passing only pivotX = 5 gives the pivot (5, 10).
  float pivot_x = OptNumberArgument(L, 2, -1);
  float pivot_y = OptNumberArgument(L, 3, -1);
  MaskChannel channel = ChannelArgument(L, 4);
  CollisionMaskInstance* instance = CreateCollisionMaskInstance(file, channel, pivot_x, pivot_y);
  // A failed load is remembered by name and channel, so a repeated call ends here again without
  // reading the file. The message shows the name as the script gave it, without an added ".png".
  if (!instance) RaiseScriptError(L, "Can't load collision mask from %s", file);
  // Lua doesn't collect what a light userdata points to: the instance and its reference on the
  // mask last until the script releases the handle or ReleaseAllCollisionMasks runs.
  lua_pushlightuserdata(L, instance);
  return 1;
}

// After two loads of one file and channel the count is 2: the first release leaves the mask to the
// other handle, the second frees it. Releasing the same handle twice raises the error, although
// ReleaseCollisionMaskInstance itself would ignore it.
int GfxCollisionMaskRelease(lua_State* L) {
  ReleaseCollisionMaskInstance(CheckHandle(L, 1, "gfx_collision_mask_release"));
  return 0;
}

int GfxCollisionMaskSize(lua_State* L) {
  const CollisionMaskInstance* instance = CheckHandle(L, 1, "gfx_collision_mask_size");
  // The mask needs no null test, as an instance is only created once its mask has loaded. The size
  // is in image pixels, before any placement scale.
  lua_pushnumber(L, instance->mask->width);
  lua_pushnumber(L, instance->mask->height);
  return 2;
}

int GfxCollisionMaskTest(lua_State* L) {
  float x = OptNumberArgument(L, 1, 0);
  float y = OptNumberArgument(L, 2, 0);
  const CollisionMaskInstance* instance = CheckHandle(L, 3, "gfx_collision_mask_test");
  // The braces fill x, y, angle, scale_x and scale_y in that order. With the pivot (16, 16),
  // position (100, 50), angle 0 and both scales 2, the point (110, 50) lies 10 to the right, 10 /
  // 2 + 16 = 21, and so tests pixel (21, 16).
  MaskPlacement placement{OptNumberArgument(L, 4, 0), OptNumberArgument(L, 5, 0), OptNumberArgument(L, 6, 0),
                          OptNumberArgument(L, 7, 1), OptNumberArgument(L, 8, 1)};
  lua_pushboolean(L, CollisionMaskHit(*instance, x, y, placement));
  return 1;
}

const ScriptFunction kCollisionMaskFunctions[] = {
    {"gfx_collision_mask_load",
     Native<&GfxCollisionMaskLoad>,
     {"file, [pivotX = −1, pivotY = −1, channel = \"red\"] → handle",
      "channel `\"alpha\"`, `\"blue\"` or `\"green\"`, anything else red; a negative pivot is the mask's "
      "centre. A file that is not text raises \"Wrong argument for function\"; failure: script error \"Can't "
      "load collision mask from ...\""}},
    {"gfx_collision_mask_release",
     Native<&GfxCollisionMaskRelease>,
     {"handle", "releases the handle; a non-handle raises \"gfx_collision_mask_release(NULL)\""}},
    {"gfx_collision_mask_size",
     Native<&GfxCollisionMaskSize>,
     {"handle → width, height", "the mask's size; a non-handle raises \"gfx_collision_mask_size(NULL)\""}},
    {"gfx_collision_mask_test",
     Native<&GfxCollisionMaskTest>,
     {"x, y, handle, posX, posY, [angle = 0, scaleX = 1, scaleY = 1] → boolean",
      "whether the point (x, y) hits the mask placed at (posX, posY), turned by angle degrees and scaled; a "
      "non-handle raises \"gfx_collision_mask_test(NULL)\""}},
};

}  // namespace

ScriptFunctionFamily CollisionMaskFunctions() {
  return {.title = "Collision masks (`gfx_collision_mask_`)",
          .about =
              "A mask is made from an image file (\".png\" is added when the name has none): a pixel is set "
              "when its channel is 128 or more. Masks are cached by file name and channel: loading a file "
              "again with the same channel shares the mask built the first time (one image tested on its red "
              "and on its alpha channel makes two masks); each load returns a handle of its own, and a mask "
              "is freed with its last handle.",
          .functions = kCollisionMaskFunctions};
}

}  // namespace brio
