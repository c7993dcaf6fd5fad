// Text in a sized font ("common30"): TrueText draws without the global font scaling; a bitmap
// font is chosen at the scaled size and drawn scaled back, so that retina art keeps its size.
#include "text/text_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "text/alignment.h"
#include "text/bitmap_font_manager.h"
#include "text/text_options.h"
#include "text/unicode_text.h"

namespace brio {
namespace {

constexpr float kMaxBitmapSize = 900;

// The font's size times the global font scaling, rounded and held to 0-900; false when no
// bitmap font of that name can be made current.
bool SelectScaledBitmapFont(std::string_view font) {
  SizedFont parsed = ParseSizedFont(font);
  float size = std::clamp(std::round(parsed.size * GlobalFontScaling()), 0.0f, kMaxBitmapSize);
  return GetBitmapFontManager().SelectBitmapFont(parsed.name + std::to_string(int(size)), 0);
}

// TrueText draws the font unless it is off or the font's definition names a bitmap font.
bool OnTrueTextPath(std::string_view font) {
  return IsTrueTextActive() && !NamesBitmapFont(ParseSizedFont(font).name);
}

}  // namespace

void DrawTextInFont(std::string_view font, float x, float y, std::string_view text, const TextBox& box,
                    uint32_t colour) {
  if (OnTrueTextPath(font)) {
    SizedFont parsed = ParseSizedFont(font);
    TrueText_Render(false, {parsed.name, parsed.size, text, box.max_width, box.max_height, box.flags},
                    {.x = x, .y = y, .colour = colour});
    return;
  }
  if (!SelectScaledBitmapFont(font)) return;
  float scaling = GlobalFontScaling();
  BitmapFontManager& fonts = GetBitmapFontManager();
  fonts.SetDrawingTransform(x, y, 0, 1 / scaling, 1 / scaling);
  std::string copy(text);
  fonts.DrawBitmapText(0, 0, copy.c_str(), box.max_width * scaling, box.max_height * scaling, box.flags,
                       colour);
}

TextSize MeasureTextInFont(std::string_view font, std::string_view text, const TextBox& box) {
  if (OnTrueTextPath(font)) {
    SizedFont parsed = ParseSizedFont(font);
    return MeasureText({parsed.name, parsed.size, text, box.max_width, box.max_height, box.flags});
  }
  if (text.empty() || !SelectScaledBitmapFont(font)) return {};
  float scaling = GlobalFontScaling();
  BitmapFontManager& fonts = GetBitmapFontManager();
  BitmapLayout layout;
  fonts.LayoutBitmapText(&layout, Utf8ToUtf16(text), box.max_width * scaling, box.max_height * scaling,
                         box.flags | kAlignMeasureOnly, 0);
  return {layout.width * fonts.font_scale() / scaling, layout.height * fonts.font_scale() / scaling};
}

}  // namespace brio
