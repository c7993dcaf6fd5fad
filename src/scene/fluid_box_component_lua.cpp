// The layout keys of FluidBoxComponent (it adds no script methods).
#include "scene/fluid_box_component.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

// "padding" counts only with "fit_to_component"; "cx" and "cy" only together.
void ReadFluidBoxLayout(FluidBoxComponent& self, lua_State* L) {
  ReadLayoutBool(L, "mirror_x", &self.mirror_x);
  ReadLayoutBool(L, "mirror_y", &self.mirror_y);
  const char* name = GetStringField(L, "bitmap");
  self.SetImage(name ? name : "");
  ReadLayoutNumber(L, "w", &self.width);
  ReadLayoutNumber(L, "h", &self.height);
  if (const char* target = GetStringField(L, "fit_to_component")) {
    self.fit_enabled = true;  // an empty name too: fitting then finds no component
    self.fit_to_component = target;
    ReadLayoutNumber(L, "padding", &self.padding);
  }
  self.Layout();
  if (HasNumberField(L, "cx") && HasNumberField(L, "cy")) {
    ReadLayoutNumber(L, "cx", &self.pivot_x);
    ReadLayoutNumber(L, "cy", &self.pivot_y);
  }
  self.MirrorPivot();
}

}  // namespace

const ScriptClassInfo FluidBoxComponent::kScriptClass{
    .name = "FluidBoxComponent",
    .base = &RenderableComponent::kScriptClass,
    .about =
        "A resizable frame (a button face, a speech bubble) drawn from one image cut into 3 × 3 cells: see "
        "[FluidBoxComponent](../README.md#fluidboxcomponent).",
    .read_layout = LayoutHook<&ReadFluidBoxLayout>,
    .layout_keys =
        "`bitmap`, `w`, `h`, `fit_to_component`, `padding` (only with `fit_to_component`), `cx` and `cy` "
        "(both), `mirror_x`, `mirror_y`."};

}  // namespace brio
