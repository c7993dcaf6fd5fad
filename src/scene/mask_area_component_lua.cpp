// The script methods of MaskAreaComponent and its layout key.
#include "scene/layout_fields.h"
#include "scene/mask_area_component.h"

namespace brio {
namespace {

// Without a "mask" key the mask is cleared.
void ReadMaskAreaLayout(MaskAreaComponent& self, lua_State* L) {
  const char* name = GetStringField(L, "mask");
  self.SetMask(name ? name : "");
}

void WriteMaskAreaLayout(MaskAreaComponent& self, lua_State* L) {
  WriteLayoutString(L, "mask", self.mask_name().c_str());
}

int MaskAreaSetMask(MaskAreaComponent& self, lua_State* L) {
  self.SetMask(CheckStringArgument(L, 2));
  return 0;
}

int MaskAreaMask(MaskAreaComponent& self, lua_State* L) { return PushString(L, self.mask_name().c_str()); }

constexpr auto kMaskAreaMethods = std::to_array<ScriptMethod>({
    {"SetMask", Method<&MaskAreaSetMask>},
    {"Mask", Method<&MaskAreaMask>},
});

}  // namespace

const ScriptClassInfo MaskAreaComponent::kScriptClass{.name = "MaskAreaComponent",
                                                      .base = &CollidableComponent::kScriptClass,
                                                      .methods = kMaskAreaMethods,
                                                      .read_layout = LayoutHook<&ReadMaskAreaLayout>,
                                                      .write_layout = LayoutHook<&WriteMaskAreaLayout>};

}  // namespace brio
