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
    {"SetRadius", Method<&CircleAreaSetRadius>},
    {"Radius", FieldGetter<&CircleAreaComponent::radius>},
});

}  // namespace

const ScriptClassInfo CircleAreaComponent::kScriptClass{.name = "CircleAreaComponent",
                                                        .base = &CollidableComponent::kScriptClass,
                                                        .methods = kCircleAreaMethods,
                                                        .read_layout = LayoutHook<&ReadCircleAreaLayout>,
                                                        .write_layout = LayoutHook<&WriteCircleAreaLayout>};

}  // namespace brio
