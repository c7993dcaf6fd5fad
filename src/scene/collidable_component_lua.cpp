// The script methods of CollidableComponent, inherited by every hit area (the point test,
// pass-through, size, pivot and automatic sizing), and its layout keys.
#include "scene/area_script_methods.h"
#include "scene/collidable_component.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

void ReadCollidableComponentLayout(CollidableComponent& self, lua_State* L) {
  ReadLayoutBool(L, "passThrough", &self.pass_through);
  ReadLayoutBool(L, "autoPivot", &self.auto_pivot);
  ReadLayoutNumber(L, "pivotX", &self.pivot_x);
  ReadLayoutNumber(L, "pivotY", &self.pivot_y);
  ReadLayoutBool(L, "autoSize", &self.auto_size);
  ReadLayoutNumber(L, "width", &self.width);
  ReadLayoutNumber(L, "height", &self.height);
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
  return PushBool(L, self.IsPassThrough());
}

int CollidableSetAutoSize(CollidableComponent& self, lua_State* L) {
  self.auto_size = CheckBoolArgument(L);
  self.AutoSize();
  return 0;
}

constexpr auto kCollidableComponentMethods =
    JoinMethods(std::to_array<ScriptMethod>({
                    {"IsPassThrough", Method<&CollidableIsPassThrough>},
                    {"SetPassThrough", FieldSetter<&CollidableComponent::pass_through>},
                    {"IsAutoSize", FieldGetter<&CollidableComponent::auto_size>},
                    {"SetAutoSize", Method<&CollidableSetAutoSize>},
                }),
                AreaScriptMethods<CollidableComponent>());

}  // namespace

const ScriptClassInfo CollidableComponent::kScriptClass{
    .name = "CollidableComponent",
    .base = &BaseComponent::kScriptClass,
    .methods = kCollidableComponentMethods,
    .read_layout = LayoutHook<&ReadCollidableComponentLayout>,
    .write_layout = LayoutHook<&WriteCollidableComponentLayout>};

}  // namespace brio
