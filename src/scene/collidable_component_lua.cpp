// The script methods of CollidableComponent, inherited by every hit area (the point test,
// pass-through, size, pivot and automatic sizing), and its layout keys.
#include "scene/area_script_methods.h"
#include "scene/collidable_component.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

// Carries the shared hit area settings between layouts, scripts and the component's fields.
// Loading writes the fields directly, without the virtual size setters, and centres the pivot at
// the end if asked to. Scripts reach the same fields through the method table, where turning on
// automatic sizing also triggers a sizing.
void ReadCollidableComponentLayout(CollidableComponent& self, lua_State* L) {
  ReadLayoutBool(L, "passThrough", &self.pass_through);
  ReadLayoutBool(L, "autoPivot", &self.auto_pivot);
  ReadLayoutNumber(L, "pivotX", &self.pivot_x);
  ReadLayoutNumber(L, "pivotY", &self.pivot_y);
  ReadLayoutBool(L, "autoSize", &self.auto_size);
  ReadLayoutNumber(L, "width", &self.width);
  ReadLayoutNumber(L, "height", &self.height);
  // Has to follow the width and height reads, since it computes from them, and it overrides any
  // pivotX and pivotY just read. A 64 by 33 area gets the pivot (32, 16). The autoSize key only
  // sets its flag here; no sizing runs.
  if (self.auto_pivot) self.CentrePivot();
}

void WriteCollidableComponentLayout(CollidableComponent& self, lua_State* L) {
  WriteLayoutBool(L, "passThrough", self.pass_through);
  WriteLayoutBool(L, "autoPivot", self.auto_pivot);
  WriteLayoutNumber(L, "width", self.width);
  WriteLayoutNumber(L, "height", self.height);
  WriteLayoutNumber(L, "pivotX", self.pivot_x);
  WriteLayoutNumber(L, "pivotY", self.pivot_y);
  WriteLayoutBool(L, "autoSize", self.auto_size);
}

int CollidableIsPassThrough(CollidableComponent& self, lua_State* L) {
  // Asks the virtual method and not the field, so a derived class that overrides the answer is
  // reported correctly.
  return PushBool(L, self.IsPassThrough());
}

int CollidableSetAutoSize(CollidableComponent& self, lua_State* L) {
  // The flag must be set before the call, because BoxAreaComponent::AutoSize returns at once while
  // it is false. Turning it off therefore keeps the last size.
  self.auto_size = CheckBoolArgument(L);
  self.AutoSize();
  return 0;
}

// Instantiating the shared methods for the base class is enough for derived areas: IsPointInside
// and the size setters are virtual, so the calls reach their overrides.
constexpr auto kCollidableComponentMethods = JoinMethods(
    std::to_array<ScriptMethod>({
        {"IsPassThrough",
         Method<&CollidableIsPassThrough>,
         {"→ boolean", "clicks and hover go on to the entities and layers below after this one"}},
        {"SetPassThrough", FieldSetter<&CollidableComponent::pass_through>, {"boolean", "pass-through"}},
        {"IsAutoSize", FieldGetter<&CollidableComponent::auto_size>, {"→ boolean", "sized automatically"}},
        {"SetAutoSize",
         Method<&CollidableSetAutoSize>,
         {"boolean",
          "with true a box area covers the bounds of its entity's enabled components (not those excluded "
          "from areas), now and whenever one of them is resized; a circle area takes half their width as its "
          "radius when it is prepared"}},
    }),
    AreaScriptMethods<CollidableComponent>());

}  // namespace

// Derived records name this one as their base. A key added to the read hook also belongs in the
// write hook and in the layout_keys text.
const ScriptClassInfo CollidableComponent::kScriptClass{
    .name = "CollidableComponent",
    .base = &BaseComponent::kScriptClass,
    .about =
        "What every hit area shares: attached to an entity it becomes the entity's hit area, whose table "
        "gets the entity's mouse handlers (`OnMouseIn`, `OnLeftClick`, ...). In developer mode F5 held draws "
        "the areas.",
    .methods = kCollidableComponentMethods,
    .read_layout = LayoutHook<&ReadCollidableComponentLayout>,
    .write_layout = LayoutHook<&WriteCollidableComponentLayout>,
    .layout_keys =
        "`passThrough`, `autoPivot` (centres the pivot once the keys are read), `pivotX`, `pivotY`, "
        "`autoSize`, `width`, `height`."};

}  // namespace brio
