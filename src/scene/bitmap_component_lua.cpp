// The script methods of BitmapComponent and its layout keys.
#include "scene/bitmap_component_lua.h"

#include "base/report.h"
#include "base/report_sources.h"
#include "scene/entity.h"
#include "scene/layer.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

// Connects BitmapComponent to layout data and to Lua. Reading a layout sets the fields and loads
// the image at once, writing one stores the current image name, and the script methods change the
// same fields that Render reads at the next draw. The class record at the end ties the method
// table and both layout hooks to the base class's record. The crop is not part of the layout
// hooks.
void ReadBitmapComponentLayout(BitmapComponent& self, lua_State* L) {
  ReadLayoutBool(L, "skipDrawing", &self.skip_drawing);
  // Kept in a local because it matters only to this load; the component has no field for it, and
  // the write hook does not store it.
  bool dither = false;
  ReadLayoutBool(L, "dither16Bit", &dither);
  if (const char* name = GetStringField(L, "bitmap")) {
    // Stored before loading so that BitmapName has a name to fall back on when the texture manager
    // gives none for the held image.
    self.bitmap_name = name;
    self.LoadBitmapFromData(self.bitmap_name, dither);
  } else if (self.owner() && self.owner()->layer() && self.owner()->layer()->in_editor) {
    // The condition has already checked the owner and its layer, so the owner's id can be read
    // here. Outside editor mode a missing key passes without a warning.
    ReportWarning(report_source::kBitmapComponent, report_source::kBitmapMissingTextureLine,
                  "BitmapComponent in %s is missing texture definition", self.owner()->id.c_str());
  }
}

void WriteBitmapComponentLayout(BitmapComponent& self, lua_State* L) {
  // Asks BitmapName instead of writing bitmap_name, so an image changed later through SetBitmap is
  // saved under its current name.
  WriteLayoutString(L, "bitmap", self.BitmapName().c_str());
  // False is the field's default, so only true needs a key.
  if (self.skip_drawing) WriteLayoutBool(L, "skipDrawing", true);
}

int BitmapSetCrop(BitmapComponent& self, lua_State* L) {
  // The four margins are gathered first and replace the old set together, before cropping is
  // switched on. They count display pixels before the component's scale: a width of 200 with left
  // 20 and right 30 draws 150.
  CropMargins margins;
  margins.left = CheckNumberArgument(L, 2);
  margins.top = CheckNumberArgument(L, 3);
  margins.right = CheckNumberArgument(L, 4);
  margins.bottom = CheckNumberArgument(L, 5);
  self.crop = margins;
  self.crop_enabled = true;
  return 0;
}

int BitmapDisableCrop(BitmapComponent& self, lua_State*) {
  // The margins keep their values, but Render uses zero margins while the flag is off.
  self.crop_enabled = false;
  return 0;
}

int BitmapGetSourceFileScale(BitmapComponent& self, lua_State* L) {
  return PushNumber(L, self.image() ? self.image()->source_file_scale : 0);
}

// The entry count is deduced, so a method can be added without changing a number.
constexpr auto kBitmapComponentMethods = std::to_array<ScriptMethod>({
    {"SetBitmap",
     Method<&BitmapSetBitmap<BitmapComponent>>,
     {"name",
      "shows the named image of the texture manager and takes its display size; an empty name or an unknown "
      "image changes nothing"}},
    {"Bitmap",
     Method<&BitmapBitmap<BitmapComponent>>,
     {"→ text", "the image's name; empty without an image"}},
    {"SetCrop",
     Method<&BitmapSetCrop>,
     {"left, top, right, bottom", "cuts that many pixels off each side of the drawn image"}},
    {"DisableCrop", Method<&BitmapDisableCrop>, {"—", "draws the whole image again"}},
    {"SetSkipDrawing",
     FieldSetter<&BitmapComponent::skip_drawing>,
     {"boolean", "not drawn while true (it keeps its size)"}},
    {"SkipDrawing", FieldGetter<&BitmapComponent::skip_drawing>, {"→ boolean", "skipped"}},
    {"GetSourceFileScale",
     Method<&BitmapGetSourceFileScale>,
     {"→ number",
      "the scale of the source file the image's atlas was made from (1 for an image of its own, 0 without an "
      "image)"}},
});

}  // namespace

// Only the address of the base record is taken, so it does not matter which of the two records is
// initialised first.
const ScriptClassInfo BitmapComponent::kScriptClass{
    .name = "BitmapComponent",
    .base = &RenderableComponent::kScriptClass,
    .about =
        "One image of the texture manager, drawn at its display size with the component's tint, opacity and "
        "render state, optionally cropped.",
    .methods = kBitmapComponentMethods,
    .read_layout = LayoutHook<&ReadBitmapComponentLayout>,
    .write_layout = LayoutHook<&WriteBitmapComponentLayout>,
    .layout_keys =
        "`bitmap` (the image; loaded with full alpha precision when an alpha test is set; without it, in an "
        "editor-mode layer, the warning \"BitmapComponent in ... is missing texture definition\"), "
        "`skipDrawing`, `dither16Bit` (the image is loaded with 16-bit dithering)."};

}  // namespace brio
