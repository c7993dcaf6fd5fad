// The script methods of MaskAreaComponent and its layout key.
#include "scene/layout_fields.h"
#include "scene/mask_area_component.h"

namespace brio {
namespace {

// Without a "mask" key the mask is cleared.
void ReadMaskAreaLayout(MaskAreaComponent& self, lua_State* L) {
  // A missing key gives null, from which no std::string may be built, so it becomes the empty
  // name; SetMask then releases the old instance and sets width and height to 0.
  const char* name = GetStringField(L, "mask");
  self.SetMask(name ? name : "");
}

void WriteMaskAreaLayout(MaskAreaComponent& self, lua_State* L) {
  // SetMask stores the name before it tries to load, so a file that could not be loaded is still
  // written out under its name.
  WriteLayoutString(L, "mask", self.mask_name().c_str());
}

int MaskAreaSetMask(MaskAreaComponent& self, lua_State* L) {
  // Stack index 1 holds the object itself, so the file name is the argument at index 2.
  self.SetMask(CheckStringArgument(L, 2));
  return 0;
}

// A non-empty name does not prove that there is a mask: after a failed load the name stays while
// mask() is null.
int MaskAreaMask(MaskAreaComponent& self, lua_State* L) { return PushString(L, self.mask_name().c_str()); }

constexpr auto kMaskAreaMethods = std::to_array<ScriptMethod>({
    {"SetMask",
     Method<&MaskAreaSetMask>,
     {"file",
      "the collision mask of the image's alpha channel, with the pivot as it is now, and its size; a file "
      "that cannot be loaded is the warning \"Can't find mask '...' in '...'\" and leaves no mask (nothing "
      "is inside)"}},
    {"Mask", Method<&MaskAreaMask>, {"→ text", "the mask's file name"}},
});

}  // namespace

const ScriptClassInfo MaskAreaComponent::kScriptClass{
    .name = "MaskAreaComponent",
    .base = &CollidableComponent::kScriptClass,
    .about =
        "A hit area of the set pixels of a collision mask (as `gfx_collision_mask_load` makes them, from the "
        "alpha channel), placed, turned and scaled with the component.",
    .methods = kMaskAreaMethods,
    .read_layout = LayoutHook<&ReadMaskAreaLayout>,
    .write_layout = LayoutHook<&WriteMaskAreaLayout>,
    .layout_keys = "`mask` (the image file; without the key the mask is cleared)."};

}  // namespace brio
