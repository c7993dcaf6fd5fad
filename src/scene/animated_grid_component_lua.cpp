// The script methods of AnimatedGridComponent and its layout keys.
#include <string>

#include "scene/animated_grid_component.h"
#include "scene/bitmap_component_lua.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

// The effect's settings count only with "fx", and are read before the effect is set.
void ReadAnimatedGridLayout(AnimatedGridComponent& self, lua_State* L) {
  if (HasNumberField(L, "rows")) self.rows = CellCountFromNumber(GetNumberField(L, "rows"));
  if (HasNumberField(L, "columns")) self.columns = CellCountFromNumber(GetNumberField(L, "columns"));
  const char* effect = GetStringField(L, "fx");
  if (!effect) {
    self.Rebuild();
    return;
  }
  std::string name = effect;
  ReadLayoutNumber(L, "range", &self.range);
  ReadLayoutNumber(L, "speed", &self.speed);
  ReadLayoutNumber(L, "bpivotx", &self.bend_pivot_x);
  ReadLayoutNumber(L, "bpivoty", &self.bend_pivot_y);
  self.SetEffect(name.c_str());
}

void WriteAnimatedGridLayout(AnimatedGridComponent& self, lua_State* L) {
  WriteLayoutNumber(L, "rows", float(self.rows));
  WriteLayoutNumber(L, "columns", float(self.columns));
  WriteLayoutNumber(L, "range", self.range);
  WriteLayoutNumber(L, "speed", self.speed);
  WriteLayoutNumber(L, "bpivotx", self.bend_pivot_x);
  WriteLayoutNumber(L, "bpivoty", self.bend_pivot_y);
  WriteLayoutString(L, "fx", self.EffectName());
}

int AnimatedGridRows(AnimatedGridComponent& self, lua_State* L) { return PushNumber(L, float(self.rows)); }
int AnimatedGridColumns(AnimatedGridComponent& self, lua_State* L) {
  return PushNumber(L, float(self.columns));
}

int AnimatedGridSetRows(AnimatedGridComponent& self, lua_State* L) {
  self.SetRows(CellCountFromNumber(CheckNumberArgument(L, 2)));
  return 0;
}

int AnimatedGridSetColumns(AnimatedGridComponent& self, lua_State* L) {
  self.SetColumns(CellCountFromNumber(CheckNumberArgument(L, 2)));
  return 0;
}

int AnimatedGridType(AnimatedGridComponent& self, lua_State* L) { return PushString(L, self.EffectName()); }

// Without a name the grid gets the default bend.
int AnimatedGridSetType(AnimatedGridComponent& self, lua_State* L) {
  self.SetEffect(OptStringArgument(L, 2));
  return 0;
}

// SetBitmap and Bitmap come again at this level: the grid's SetBitmap also rebuilds the grid.
constexpr auto kAnimatedGridComponentMethods = std::to_array<ScriptMethod>({
    {"SetBitmap", Method<&BitmapSetBitmap<AnimatedGridComponent>>},
    {"Bitmap", Method<&BitmapBitmap<AnimatedGridComponent>>},
    {"Rows", Method<&AnimatedGridRows>},
    {"Columns", Method<&AnimatedGridColumns>},
    {"SetRows", Method<&AnimatedGridSetRows>},
    {"SetColumns", Method<&AnimatedGridSetColumns>},
    {"Type", Method<&AnimatedGridType>},
    {"SetType", Method<&AnimatedGridSetType>},
    {"Range", FieldGetter<&AnimatedGridComponent::range>},
    {"Speed", FieldGetter<&AnimatedGridComponent::speed>},
    {"BendPivotX", FieldGetter<&AnimatedGridComponent::bend_pivot_x>},
    {"BendPivotY", FieldGetter<&AnimatedGridComponent::bend_pivot_y>},
    {"SetRange", FieldSetter<&AnimatedGridComponent::range>},
    {"SetSpeed", FieldSetter<&AnimatedGridComponent::speed>},
    {"SetBendPivotX", FieldSetter<&AnimatedGridComponent::bend_pivot_x>},
    {"SetBendPivotY", FieldSetter<&AnimatedGridComponent::bend_pivot_y>},
});

}  // namespace

const ScriptClassInfo AnimatedGridComponent::kScriptClass{
    .name = "AnimatedGridComponent",
    .base = &BitmapComponent::kScriptClass,
    .methods = kAnimatedGridComponentMethods,
    .read_layout = LayoutHook<&ReadAnimatedGridLayout>,
    .write_layout = LayoutHook<&WriteAnimatedGridLayout>};

}  // namespace brio
