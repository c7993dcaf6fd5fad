// The script methods of AnimatedGridComponent and its layout keys.
#include <string>

#include "scene/animated_grid_component.h"
#include "scene/bitmap_component_lua.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

// The effect's settings count only with "fx", and are read before the effect is set.
void ReadAnimatedGridLayout(AnimatedGridComponent& self, lua_State* L) {
  // The counts go straight into the fields, not through SetRows and SetColumns, so the grid is
  // rebuilt once, at the end of either path below.
  if (HasNumberField(L, "rows")) self.rows = CellCountFromNumber(GetNumberField(L, "rows"));
  if (HasNumberField(L, "columns")) self.columns = CellCountFromNumber(GetNumberField(L, "columns"));
  const char* effect = GetStringField(L, "fx");
  if (!effect) {
    // Still needed without an effect name, since the counts may have changed and the arrays must
    // match them.
    self.Rebuild();
    return;
  }
  // A string pointer from Lua is good only while Lua holds the string, so the name is copied
  // before the other fields are read.
  std::string name = effect;
  ReadLayoutNumber(L, "range", &self.range);
  ReadLayoutNumber(L, "speed", &self.speed);
  ReadLayoutNumber(L, "bpivotx", &self.bend_pivot_x);
  ReadLayoutNumber(L, "bpivoty", &self.bend_pivot_y);
  // With a name, SetEffect leaves range and speed alone, so the values just read stay. A skew
  // replaces the row and column counts read above with 1, and the grid is rebuilt in any case.
  self.SetEffect(name.c_str());
}

// The effect name is written along with its settings, because the reader takes range, speed and
// the bend centre only when "fx" is there. For a skew the counts written are 1 and 1, whatever
// they were before the effect was set.
void WriteAnimatedGridLayout(AnimatedGridComponent& self, lua_State* L) {
  WriteLayoutNumber(L, "rows", float(self.rows));
  WriteLayoutNumber(L, "columns", float(self.columns));
  WriteLayoutNumber(L, "range", self.range);
  WriteLayoutNumber(L, "speed", self.speed);
  WriteLayoutNumber(L, "bpivotx", self.bend_pivot_x);
  WriteLayoutNumber(L, "bpivoty", self.bend_pivot_y);
  WriteLayoutString(L, "fx", self.EffectName());
}

// Gives the count that was set, even when Rebuild built no grid from it.
int AnimatedGridRows(AnimatedGridComponent& self, lua_State* L) { return PushNumber(L, float(self.rows)); }
int AnimatedGridColumns(AnimatedGridComponent& self, lua_State* L) {
  return PushNumber(L, float(self.columns));
}

int AnimatedGridSetRows(AnimatedGridComponent& self, lua_State* L) {
  // 2.9 becomes 2. A count of 0 leaves the arrays empty, so nothing is drawn until a later call
  // gives a usable one. A successful rebuild also sets the effect's time back to 0.
  self.SetRows(CellCountFromNumber(CheckNumberArgument(L, 2)));
  return 0;
}

int AnimatedGridSetColumns(AnimatedGridComponent& self, lua_State* L) {
  // The vertex limit covers rows and columns together: with 3 rows there are 4 vertices per column
  // line, so 16383 columns are the most that can be built.
  self.SetColumns(CellCountFromNumber(CheckNumberArgument(L, 2)));
  return 0;
}

// The name comes from the effect in force, so after SetType with an unknown name this still gives
// the earlier one.
int AnimatedGridType(AnimatedGridComponent& self, lua_State* L) { return PushString(L, self.EffectName()); }

// Without a name the grid gets the default bend.
int AnimatedGridSetType(AnimatedGridComponent& self, lua_State* L) {
  // A missing name arrives as null, which also resets range and speed; a given name keeps them.
  // After SetRange(20), "bend" sways by 20 degrees but a call without a name by 5.
  self.SetEffect(OptStringArgument(L, 2));
  return 0;
}

// SetBitmap and Bitmap come again at this level: the grid's SetBitmap also rebuilds the grid.
constexpr auto kAnimatedGridComponentMethods = std::to_array<ScriptMethod>({
    {"SetBitmap",
     Method<&BitmapSetBitmap<AnimatedGridComponent>>,
     {"name", "shows the named image, as a bitmap component does, and rebuilds the grid"}},
    {"Bitmap",
     Method<&BitmapBitmap<AnimatedGridComponent>>,
     {"→ text", "the image's name; empty without an image"}},
    {"Rows", Method<&AnimatedGridRows>, {"→ number", "the grid's rows (3 at first)"}},
    {"Columns", Method<&AnimatedGridColumns>, {"→ number", "the grid's columns (1 at first)"}},
    {"SetRows", Method<&AnimatedGridSetRows>, {"number", "the rows (truncated); rebuilds the grid"}},
    {"SetColumns", Method<&AnimatedGridSetColumns>, {"number", "the columns (truncated); rebuilds the grid"}},
    {"Type",
     Method<&AnimatedGridType>,
     {"→ text",
      "the effect: `\"none\"`, `\"bend\"`, `\"water\"`, `\"skewl\"`, `\"skewt\"`, `\"skewr\"` or "
      "`\"skewb\"`"}},
    {"SetType",
     Method<&AnimatedGridSetType>,
     {"[name]",
      "sets the effect by its exact name (a skew makes the grid 1 × 1; an unknown name keeps the effect; no "
      "name: a bend with range 5 and speed 3) and rebuilds the grid"}},
    {"Range", FieldGetter<&AnimatedGridComponent::range>, {"→ number", "the effect's amplitude"}},
    {"Speed", FieldGetter<&AnimatedGridComponent::speed>, {"→ number", "the effect's speed"}},
    {"BendPivotX", FieldGetter<&AnimatedGridComponent::bend_pivot_x>, {"→ number", "the bend's centre x"}},
    {"BendPivotY", FieldGetter<&AnimatedGridComponent::bend_pivot_y>, {"→ number", "the bend's centre y"}},
    {"SetRange",
     FieldSetter<&AnimatedGridComponent::range>,
     {"number", "the amplitude: degrees for a bend, percent of the edge for a skew (5 at first)"}},
    {"SetSpeed",
     FieldSetter<&AnimatedGridComponent::speed>,
     {"number", "the period in seconds of a bend; a skew's half period is a tenth of it (5 at first)"}},
    {"SetBendPivotX",
     FieldSetter<&AnimatedGridComponent::bend_pivot_x>,
     {"number", "the centre of the bend's turn, in the grid's space"}},
    {"SetBendPivotY", FieldSetter<&AnimatedGridComponent::bend_pivot_y>, {"number", "its y"}},
});

}  // namespace

// The setters for range, speed and the bend centre write plain fields without a rebuild, because
// the effects read them afresh at each Update. Rows and columns go through functions because the
// size of the arrays depends on them. The water effect uses neither range nor speed, so setting
// those changes nothing while it runs.
const ScriptClassInfo AnimatedGridComponent::kScriptClass{
    .name = "AnimatedGridComponent",
    .base = &BitmapComponent::kScriptClass,
    .about =
        "An image drawn on a grid of cells whose corners move: `\"bend\"` sways the rows about the bend "
        "centre (the top row most), `\"water\"` ripples them, a skew (`\"skewl\"`, `\"skewt\"`, `\"skewr\"`, "
        "`\"skewb\"`) moves one edge to and fro. It goes on moving in an editor-mode layer.",
    .methods = kAnimatedGridComponentMethods,
    .read_layout = LayoutHook<&ReadAnimatedGridLayout>,
    .write_layout = LayoutHook<&WriteAnimatedGridLayout>,
    .layout_keys =
        "`rows`, `columns`, `fx` (the effect's name) with `range`, `speed`, `bpivotx`, `bpivoty` (read only "
        "with `fx`)."};

}  // namespace brio
