// The script methods of CircleAreaComponent and its layout key.
#include "scene/circle_area_component.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

// Reading the radius from a layout leaves the size alone; setting it from a script does not.
void ReadCircleAreaLayout(CircleAreaComponent& self, lua_State* L) {
  ReadLayoutNumber(L, "radius", &self.radius);
}

void WriteCircleAreaLayout(CircleAreaComponent& self, lua_State* L) {
  WriteLayoutNumber(L, "radius", self.radius);
}

int CircleAreaSetRadius(CircleAreaComponent& self, lua_State* L) {
  self.radius = CheckNumberArgument(L, 2);
  self.width = self.height = self.radius;
  return 0;
}

constexpr auto kCircleAreaMethods = std::to_array<ScriptMethod>({
    {"SetRadius", Method<&CircleAreaSetRadius>, {"number", "the radius; the width and height become it too"}},
    {"Radius", FieldGetter<&CircleAreaComponent::radius>, {"→ number", "the radius"}},
});

}  // namespace

const ScriptClassInfo CircleAreaComponent::kScriptClass{
    .name = "CircleAreaComponent",
    .base = &CollidableComponent::kScriptClass,
    .about =
        "A hit area of a circle around the component's position, scaled with it (the pivot plays no part). "
        "With automatic sizing its radius becomes half the width of its entity's components when it is "
        "prepared.",
    .methods = kCircleAreaMethods,
    .read_layout = LayoutHook<&ReadCircleAreaLayout>,
    .write_layout = LayoutHook<&WriteCircleAreaLayout>,
    .layout_keys = "`radius` (the width and height stay as they are)."};

}  // namespace brio
