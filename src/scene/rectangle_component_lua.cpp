// The layout keys of RectangleComponent (it adds no script methods).
#include "scene/layout_fields.h"
#include "scene/rectangle_component.h"

namespace brio {
namespace {

// "w" and "h" count only together; "padding" only with "fitToComponent".
void ReadRectangleLayout(RectangleComponent& self, lua_State* L) {
  // A lone "w" or "h" is ignored, so the size never takes one half of the pair.
  if (HasNumberField(L, "w") && HasNumberField(L, "h")) {
    ReadLayoutNumber(L, "w", &self.width);
    ReadLayoutNumber(L, "h", &self.height);
  }
  // Read after the short keys, so these win: w = 10, h = 20 and width = 30 give 30 by 20. The
  // fields are set directly, without the hit area resizing that SetSize does.
  ReadLayoutNumber(L, "width", &self.width);
  ReadLayoutNumber(L, "height", &self.height);
  if (const char* target = GetStringField(L, "fitToComponent")) {
    self.fit_to_component = target;
    // An empty target turns fitting off, yet the padding is still read. Without the key all three
    // fitting fields keep their values; the growing itself waits for Prepare.
    self.fit_enabled = !self.fit_to_component.empty();
    ReadLayoutNumber(L, "padding", &self.padding);
  }
}

void WriteRectangleLayout(RectangleComponent& self, lua_State* L) {
  // After Prepare has grown the box, the grown size is what gets written, and a later fit starts
  // from it as its minimum.
  WriteLayoutNumber(L, "width", self.width);
  WriteLayoutNumber(L, "height", self.height);
  WriteLayoutString(L, "fitToComponent", self.fit_to_component.c_str());
  WriteLayoutNumber(L, "padding", self.padding);
}

}  // namespace

const ScriptClassInfo RectangleComponent::kScriptClass{
    .name = "RectangleComponent",
    .base = &RenderableComponent::kScriptClass,
    .about =
        "An untextured rectangle of the component's size in its tint. With `fitToComponent` it grows (never "
        "shrinks) when prepared to cover the sibling of that id (`\"*\"`: all the entity's components) and "
        "the padding around it; an id no living sibling has is the fatal error \"rectangle/fitToComponent: "
        "component ... not found\".",
    .read_layout = LayoutHook<&ReadRectangleLayout>,
    .write_layout = LayoutHook<&WriteRectangleLayout>,
    .layout_keys =
        "`w` and `h` (both), `width`, `height`, `fitToComponent`, `padding` (only with `fitToComponent`)."};

}  // namespace brio
