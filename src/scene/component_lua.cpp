// The script methods of BaseComponent, inherited by every component, and its layout keys.
#include "scene/component.h"
#include "scene/entity.h"
#include "scene/layer.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

void ReadBaseComponentLayout(BaseComponent& self, lua_State* L) {
  ReadLayoutBool(L, "excludeFromArea", &self.exclude_from_area);
  ReadLayoutString(L, "relativeTo", &self.relative_to);
}

void WriteBaseComponentLayout(BaseComponent& self, lua_State* L) {
  WriteLayoutBool(L, "excludeFromArea", self.exclude_from_area);
  WriteLayoutString(L, "relativeTo", self.relative_to.c_str());
}

int BaseComponentLayer(BaseComponent& self, lua_State* L) {
  return PushObjectOrNothing(L, self.owner() ? self.owner()->layer() : nullptr);
}

int BaseComponentEntity(BaseComponent& self, lua_State* L) { return PushObjectOrNothing(L, self.owner()); }

int BaseComponentPrepare(BaseComponent& self, lua_State*) {
  self.Prepare();
  return 0;
}

constexpr auto kBaseComponentMethods = std::to_array<ScriptMethod>({
    {"Layer", Method<&BaseComponentLayer>},
    {"Entity", Method<&BaseComponentEntity>},
    {"Prepare", Method<&BaseComponentPrepare>},
});

}  // namespace

const ScriptClassInfo BaseComponent::kScriptClass{.name = "BaseComponent",
                                                  .base = &GameClass::kScriptClass,
                                                  .methods = kBaseComponentMethods,
                                                  .read_layout = LayoutHook<&ReadBaseComponentLayout>,
                                                  .write_layout = LayoutHook<&WriteBaseComponentLayout>};

}  // namespace brio
