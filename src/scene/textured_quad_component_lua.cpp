// The script methods of TexturedQuadComponent and its layout keys with their warnings.
// BitmapHeight reports the image rectangle's horizontal extent and BitmapWidth its vertical one,
// the other way round from QuadWidth and QuadHeight, as games written for the engine expect.
#include <cmath>

#include "base/report.h"
#include "base/report_sources.h"
#include "scene/entity.h"
#include "scene/layer.h"
#include "scene/layout_fields.h"
#include "scene/textured_quad_component.h"

namespace brio {
namespace {

// The pointer refers to the owner's own id string, so it is good only while the owner lives and
// its id is unchanged. Without an owner the answer is "", which keeps a null pointer out of the
// "%s" of the warnings.
const char* OwnerId(const BaseComponent& component) {
  return component.owner() ? component.owner()->id.c_str() : "";
}

// The image comes before the size, so explicit numbers win over automatic sizing. With auto_size
// on, a 64 × 32 image and a width key of 200 alone end as 200 × 32.
void ReadTexturedQuadLayout(TexturedQuadComponent& self, lua_State* L) {
  if (const char* text = GetStringField(L, "bitmap")) {
    // Stored here as well because SetBitmap returns at once for an empty name; without this line
    // an empty key would leave the previous name in place.
    self.bitmap_name = text;
    if (*text) {
      self.SetBitmap(text);
    } else if (!self.image()) {
      // Reached only for an empty name with no image held. With one held, an empty name keeps that
      // image and gives no warning.
      ReportWarning(report_source::kTexturedQuadComponent, __LINE__, "Can't find texture '%s' in '%s'", text,
                    OwnerId(self));
    }
  } else if (self.owner() && self.owner()->layer() && self.owner()->layer()->in_editor) {
    // Needs an owner that is on a layer in editor mode; elsewhere a missing key passes silently
    // and whatever image is held stays.
    ReportWarning(report_source::kTexturedQuadComponent, __LINE__,
                  "TexturedQuadComponent in %s is missing texture definition", OwnerId(self));
  }
  // Starts from the current size so that an absent key keeps its side: a new component given only
  // width 250 becomes 250 × 100.
  float w = self.width, h = self.height;
  ReadLayoutNumber(L, "width", &w);
  ReadLayoutNumber(L, "height", &h);
  // Called even when neither key is present, so a size that SetBitmap stored directly goes through
  // SetSize too.
  self.SetSize(w, h);
  ReadLayoutNumber(L, "minu", &self.min_u.read);
  ReadLayoutNumber(L, "minv", &self.min_v.read);
  ReadLayoutNumber(L, "maxu", &self.max_u.read);
  ReadLayoutNumber(L, "maxv", &self.max_v.read);
  for (QuadRangeValue* value : {&self.min_u, &self.min_v, &self.max_u, &self.max_v}) {
    // Brings the animated value back to the read one, also for keys that were absent, so after a
    // load both halves agree.
    value->animated.Set(value->read);
  }
}

// The range values are written as read, not as animated.
void WriteTexturedQuadLayout(TexturedQuadComponent& self, lua_State* L) {
  // Takes the texture manager's name for the held image, not bitmap_name, so a name that found no
  // image is written as "".
  WriteLayoutString(L, "bitmap", self.HeldImageName().c_str());
  WriteLayoutNumber(L, "width", self.width);
  WriteLayoutNumber(L, "height", self.height);
  WriteLayoutNumber(L, "minu", self.min_u.read);
  WriteLayoutNumber(L, "minv", self.min_v.read);
  WriteLayoutNumber(L, "maxu", self.max_u.read);
  WriteLayoutNumber(L, "maxv", self.max_v.read);
}

int TexturedQuadSetBitmap(TexturedQuadComponent& self, lua_State* L) {
  self.SetBitmap(CheckStringArgument(L, 2));
  return 0;
}

int TexturedQuadBitmapHeight(TexturedQuadComponent& self, lua_State* L) {
  const Image* held = self.image();
  // For a rectangle 64 across and 32 down with a size factor of 2, this gives 128 and BitmapWidth
  // gives 64. The factor enters only here, not in the size SetBitmap takes from the image.
  return PushNumber(L, held ? float(held->right - held->left) * held->size_factor : 0);
}

int TexturedQuadBitmapWidth(TexturedQuadComponent& self, lua_State* L) {
  const Image* held = self.image();
  return PushNumber(L, held ? float(held->bottom - held->top) * held->size_factor : 0);
}

// The value truncated toward zero (an infinity stays as it is instead of overflowing an int).
int TexturedQuadQuadWidth(TexturedQuadComponent& self, lua_State* L) {
  // Only the reported number loses its fraction, 99.7 giving 99 and -2.7 giving -2; the stored
  // width keeps it and is what gets written to the layout.
  return PushNumber(L, std::trunc(self.width));
}

int TexturedQuadQuadHeight(TexturedQuadComponent& self, lua_State* L) {
  return PushNumber(L, std::trunc(self.height));
}

// Stored directly, without the hit area following; what is not a number counts as 0.
int TexturedQuadSetQuadWidth(TexturedQuadComponent& self, lua_State* L) {
  // A 0, whether given or put in for something that is not a number, makes Render skip the
  // drawing.
  self.width = OptNumberArgument(L, 2, 0);
  return 0;
}

int TexturedQuadSetQuadHeight(TexturedQuadComponent& self, lua_State* L) {
  self.height = OptNumberArgument(L, 2, 0);
  return 0;
}

// The member is a template argument, so each range value gets a plain function of its own that
// Method can take. It reports the animated value, whereas the layout writer uses the read one.
template <QuadRangeValue TexturedQuadComponent::*Value>
int RangeValue(TexturedQuadComponent& self, lua_State* L) {
  return PushNumber(L, (self.*Value).animated.value());
}

// The range values are set from data only.
int TexturedQuadSetRangeValue(TexturedQuadComponent&, lua_State*) { return 0; }

int TexturedQuadMinMaxUV(TexturedQuadComponent& self, lua_State* L) {
  // The order of this list is the order of the script's results, and the 4 returned below must
  // match the number of pushes. Before any data is read they are 0, 0, 1, 1.
  for (const QuadRangeValue* value : {&self.min_u, &self.min_v, &self.max_u, &self.max_v}) {
    PushNumber(L, value->animated.value());
  }
  return 4;
}

// Any value but nil and false turns it on.
int TexturedQuadSetAutoSize(TexturedQuadComponent& self, lua_State* L) {
  // By Lua's rules 0 and "" count as true, and a missing argument as false. Only the flag changes
  // here; the size follows at the next SetBitmap that finds an image.
  self.auto_size = lua_toboolean(L, 2);
  return 0;
}

// The four range setters share one function that ignores its arguments, so scripts calling them
// run on without an error or an effect.
constexpr auto kTexturedQuadMethods = std::to_array<ScriptMethod>({
    {"SetBitmap",
     Method<&TexturedQuadSetBitmap>,
     {"name",
      "holds the named image (an empty name changes nothing); with automatic size the size becomes the "
      "image's rectangle"}},
    {"GetBitmap", FieldGetter<&TexturedQuadComponent::bitmap_name>, {"→ text", "the image name last given"}},
    {"BitmapHeight",
     Method<&TexturedQuadBitmapHeight>,
     {"→ number",
      "the image rectangle's width times its display scale (0 without an image): the names are swapped, as "
      "games expect"}},
    {"BitmapWidth",
     Method<&TexturedQuadBitmapWidth>,
     {"→ number", "the image rectangle's height, the same way"}},
    {"QuadWidth", Method<&TexturedQuadQuadWidth>, {"→ number", "the width, truncated"}},
    {"QuadHeight", Method<&TexturedQuadQuadHeight>, {"→ number", "the height, truncated"}},
    {"SetQuadWidth",
     Method<&TexturedQuadSetQuadWidth>,
     {"number", "the width (not a number: 0); the hit area does not follow"}},
    {"SetQuadHeight", Method<&TexturedQuadSetQuadHeight>, {"number", "the height, the same way"}},
    {"MinU",
     Method<&RangeValue<&TexturedQuadComponent::min_u>>,
     {"→ number", "the texture range's left (0 at first)"}},
    {"MinV", Method<&RangeValue<&TexturedQuadComponent::min_v>>, {"→ number", "its top (0 at first)"}},
    {"MaxU", Method<&RangeValue<&TexturedQuadComponent::max_u>>, {"→ number", "its right (1 at first)"}},
    {"MaxV", Method<&RangeValue<&TexturedQuadComponent::max_v>>, {"→ number", "its bottom (1 at first)"}},
    {"SetMinU", Method<&TexturedQuadSetRangeValue>, {"—", "does nothing: the range comes from the layout"}},
    {"SetMinV", Method<&TexturedQuadSetRangeValue>, {"—", "does nothing"}},
    {"SetMaxU", Method<&TexturedQuadSetRangeValue>, {"—", "does nothing"}},
    {"SetMaxV", Method<&TexturedQuadSetRangeValue>, {"—", "does nothing"}},
    {"MinMaxUV", Method<&TexturedQuadMinMaxUV>, {"→ minU, minV, maxU, maxV", "the texture range"}},
    {"AutoSize", FieldGetter<&TexturedQuadComponent::auto_size>, {"→ boolean", "sized by its image"}},
    {"SetAutoSize",
     Method<&TexturedQuadSetAutoSize>,
     {"value", "any value but nil or false: the next image sets the size"}},
});

}  // namespace

// Only the address of the base's description is taken, so it does not matter which of the two
// objects is initialised first.
const ScriptClassInfo TexturedQuadComponent::kScriptClass{
    .name = "TexturedQuadComponent",
    .base = &RenderableComponent::kScriptClass,
    .about =
        "One image stretched to the component's size (100 × 100 at first), in its tint. The four "
        "texture-range values are kept and reported, but the whole image is drawn.",
    .methods = kTexturedQuadMethods,
    .read_layout = LayoutHook<&ReadTexturedQuadLayout>,
    .write_layout = LayoutHook<&WriteTexturedQuadLayout>,
    .layout_keys =
        "`bitmap` (without an image an empty name is the warning \"Can't find texture '' in '...'\"; without "
        "the key, in an editor-mode layer, \"TexturedQuadComponent in ... is missing texture definition\"), "
        "`width`, `height`, `minu`, `minv`, `maxu`, `maxv`."};

}  // namespace brio
