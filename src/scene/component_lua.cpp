// The script methods of BaseComponent, inherited by every component, and its layout keys.
#include "scene/component.h"
#include "scene/entity.h"
#include "scene/layer.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

// Only the sibling's id is stored here. The link is made later by Prepare, when the owner is set
// and the sibling may be attached, so the order of components in a layout doesn't matter to this
// step.
void ReadBaseComponentLayout(BaseComponent& self, lua_State* L) {
  ReadLayoutBool(L, "excludeFromArea", &self.exclude_from_area);
  ReadLayoutString(L, "relativeTo", &self.relative_to);
}

void WriteBaseComponentLayout(BaseComponent& self, lua_State* L) {
  // What is written is the stored id, not the transform parent that Prepare found, so a name that
  // matched no sibling is kept too.
  WriteLayoutBool(L, "excludeFromArea", self.exclude_from_area);
  WriteLayoutString(L, "relativeTo", self.relative_to.c_str());
}

int BaseComponentLayer(BaseComponent& self, lua_State* L) {
  // Either link may be missing: a component without an entity and an entity without a layer of its
  // own both end as null, which gives the script nothing.
  return PushObjectOrNothing(L, self.owner() ? self.owner()->layer() : nullptr);
}

int BaseComponentEntity(BaseComponent& self, lua_State* L) { return PushObjectOrNothing(L, self.owner()); }

int BaseComponentPrepare(BaseComponent& self, lua_State*) {
  // The call is virtual, so a subclass's own Prepare runs. The script gets no result and can't
  // tell whether a sibling was found.
  self.Prepare();
  return 0;
}

constexpr auto kBaseComponentMethods = std::to_array<ScriptMethod>({
    {"Layer", Method<&BaseComponentLayer>, {"→ layer", "the layer of its entity, or nothing"}},
    {"Entity", Method<&BaseComponentEntity>, {"→ entity", "its entity, or nothing"}},
    {"Prepare",
     Method<&BaseComponentPrepare>,
     {"—",
      "places the component relative to the living sibling whose id `relativeTo` names (its transform "
      "parent), if there is one"}},
});

}  // namespace

// The base is taken by address only, so this definition doesn't depend on GameClass's description
// being initialized first.
const ScriptClassInfo BaseComponent::kScriptClass{
    .name = "BaseComponent",
    .base = &GameClass::kScriptClass,
    .about =
        "What every component shares: its entity (its transform parent, unless `relativeTo` names a sibling) "
        "and the per-frame hooks its entity runs. Its table may define `on_kill(self)` and "
        "`on_destroy(self)`.",
    .methods = kBaseComponentMethods,
    .read_layout = LayoutHook<&ReadBaseComponentLayout>,
    .write_layout = LayoutHook<&WriteBaseComponentLayout>,
    .layout_keys =
        "`excludeFromArea` (left out of automatic hit-area sizing), `relativeTo` (the id of the sibling "
        "component it is placed relative to once `Prepare` runs)."};

}  // namespace brio
