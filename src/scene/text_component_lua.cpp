// The script methods of TextComponent and its layout keys font, align, maxWidth, maxHeight and
// text, with the global font scaling baked into the font size and the limits as they load.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scene/entity.h"
#include "scene/layout_fields.h"
#include "scene/text_component.h"
#include "text/alignment.h"
#include "text/sized_font.h"
#include "text/text_options.h"

namespace brio {
namespace {

// The sized font name with its trailing size scaled, as loading applies the global font scaling.
std::string ScaledSizedFont(const std::string& font, float scaling) {
  // Splits the sized name at its trailing digits and scales only that number: "common30" at a
  // scaling of 1.5 gives 45, so "common45". A name without trailing digits has no size to scale
  // and comes back unchanged.
  size_t digits = TrailingDigitsStart(font);
  // Scalings from 0.9 to 1.1 leave the font size alone: at 1.05 "common30" stays as it is. The
  // limits in ReadTextLayout have no such band, so a maxWidth of 200 becomes 210 there.
  if (digits == font.size() || (scaling >= 0.9f && scaling <= 1.1f)) return font;
  double size = std::atof(font.substr(digits).c_str()) * scaling;
  char buffer[32];
  // The cast drops the fraction: 30 at 0.75 is 22.5 and gives "common22". The cap comes before the
  // cast because converting a double beyond int's range is undefined.
  std::snprintf(buffer, sizeof buffer, "%d", int(std::min(size, 1e6)));
  return font.substr(0, digits) + buffer;
}

// Fills the fields directly and measures once at the end, where the setters would measure again
// for each key. A key that is absent leaves its field as it was.
void ReadTextLayout(TextComponent& self, lua_State* L) {
  float scaling = GlobalFontScaling();
  if (const char* font = GetStringField(L, "font")) self.font = ScaledSizedFont(font, scaling);
  if (const char* value = GetStringField(L, "align")) {
    self.align = value;
    // The flags are the parsed form of align, so the two must change together.
    self.flags = ParseAlignment(self.align);
  }
  // The limit is kept twice: as given, for MaxWidth and for writing, and scaled. 200 at a scaling
  // of 1.5 is kept as 200 and 300; 0, meaning no limit, stays 0 in both.
  if (HasNumberField(L, "maxWidth")) {
    ReadLayoutNumber(L, "maxWidth", &self.max_width);
    self.scaled_max_width = self.max_width * scaling;
  }
  if (HasNumberField(L, "maxHeight")) {
    ReadLayoutNumber(L, "maxHeight", &self.max_height);
    self.scaled_max_height = self.max_height * scaling;
  }
  if (const char* value = GetStringField(L, "text")) self.text = value;
  // Restarts at 1 so that a second read does not multiply onto the old product. An owner scaled by
  // 2 under a parent scaled by 0.5 gives 1; without an owner it stays 1.
  self.chain_scale = 1;
  for (Entity* entity = self.owner(); entity; entity = entity->parent())
    self.chain_scale *= entity->scale_x.value();
  // Must come last, since measuring depends on the font, limits and text set above.
  self.RefreshSize();
}

// Writes the limits unscaled, because reading multiplies them by the global font scaling again.
// The flags are not written; reading parses them from align.
void WriteTextLayout(TextComponent& self, lua_State* L) {
  WriteLayoutString(L, "font", self.font.c_str());
  WriteLayoutString(L, "align", self.align.c_str());
  WriteLayoutNumber(L, "maxWidth", self.max_width);
  WriteLayoutNumber(L, "maxHeight", self.max_height);
  WriteLayoutString(L, "text", self.text.c_str());
}

int TextSetAlign(TextComponent& self, lua_State* L) {
  self.SetAlign(CheckStringArgument(L, 2));
  return 0;
}

int TextText(TextComponent& self, lua_State* L) {
  // Pushed with its length, so a zero byte inside the text does not cut it short.
  lua_pushlstring(L, self.text.data(), self.text.size());
  return 1;
}

int TextSetText(TextComponent& self, lua_State* L) {
  self.SetText(CheckStringArgument(L, 2));
  return 0;
}

int TextSetFont(TextComponent& self, lua_State* L) {
  self.SetFont(CheckStringArgument(L, 2));
  return 0;
}

int TextSetMaxWidth(TextComponent& self, lua_State* L) {
  self.SetMaxWidth(CheckNumberArgument(L, 2));
  return 0;
}

int TextSetMaxHeight(TextComponent& self, lua_State* L) {
  self.SetMaxHeight(CheckNumberArgument(L, 2));
  return 0;
}

// With a number the render scale follows the layer zoom times that factor.
int TextResharpenText(TextComponent& self, lua_State* L) {
  // lua_isnumber also accepts a string that converts to a number, such as "2". Anything else, a
  // missing argument included, takes the other branch without an error.
  if (lua_isnumber(L, 2)) {
    float factor = CheckNumberArgument(L, 2);
    self.ResharpenText(&factor);
  } else {
    self.ResharpenText(nullptr);
  }
  return 0;
}

// Getters can read their fields directly, but the setters go through the component because each
// change must measure the text again. The closures made for scripts refer to these entries by
// address, so the table has to outlive them.
constexpr auto kTextMethods = std::to_array<ScriptMethod>({
    {"Align", FieldGetter<&TextComponent::align>, {"→ text", "the alignment text"}},
    {"SetAlign",
     Method<&TextSetAlign>,
     {"text", "the alignment, words as for `gfx_render_text` (`\"top left\"` at first); measures again"}},
    {"Text", Method<&TextText>, {"→ text", "the text"}},
    {"SetText", Method<&TextSetText>, {"text", "the text shown; measures again"}},
    {"Font", FieldGetter<&TextComponent::font>, {"→ text", "the sized font name"}},
    {"SetFont",
     Method<&TextSetFont>,
     {"font", "the sized font name (`\"common30\"` at first); measures again"}},
    {"MaxWidth", FieldGetter<&TextComponent::max_width>, {"→ number", "the wrapping width (0: none)"}},
    {"SetMaxWidth",
     Method<&TextSetMaxWidth>,
     {"number",
      "the width the text wraps at (0: none), scaled by the global font scaling of this moment; measures "
      "again"}},
    {"MaxHeight", FieldGetter<&TextComponent::max_height>, {"→ number", "the height limit (0: none)"}},
    {"SetMaxHeight", Method<&TextSetMaxHeight>, {"number", "the height limit, the same way"}},
    {"ResharpenText",
     Method<&TextResharpenText>,
     {"[factor]",
      "rasterises the text again for its layer's zoom (the root entity's scale), or for that zoom times the "
      "factor, and measures it"}},
});

}  // namespace

const ScriptClassInfo TextComponent::kScriptClass{
    .name = "TextComponent",
    .base = &RenderableComponent::kScriptClass,
    .about =
        "A text drawn with TrueText or the bitmap fonts, in the component's tint; its size is always the "
        "measured text's. With TrueText it is rasterised ahead of the frame, sharp at its layer's zoom, and "
        "shows from its first frame.",
    .methods = kTextMethods,
    .read_layout = LayoutHook<&ReadTextLayout>,
    .write_layout = LayoutHook<&WriteTextLayout>,
    .layout_keys =
        "`font` (default `\"common30\"`; its size scaled by the global font scaling), `align` (default "
        "`\"top left\"`), `maxWidth`, `maxHeight` (scaled the same way), `text`."};

}  // namespace brio
