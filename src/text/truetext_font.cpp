// TrueText_Font: the length units, the defaults of a new font and the layer extent box.
#include "text/truetext_font.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace brio {
namespace {

// With equal defaults, one dp is one pixel until SetFontLengthScreen is called.
int g_screen_height = 768;
int g_design_height = 768;

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size test comes first because substr throws when the subtraction wraps round.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

void SetFontLengthScreen(int screen_height, int design_height) {
  g_screen_height = screen_height;
  // ToPixels divides by this, so it must not be 0.
  g_design_height = design_height > 0 ? design_height : 768;
}

FontLength FontLength::Parse(std::string_view text) {
  const char* space = " \t\n\r";
  size_t first = text.find_first_not_of(space);
  text = first == std::string_view::npos ? std::string_view() : text.substr(first);
  // For blank text find_last_not_of gives npos, and npos + 1 is 0, leaving an empty view.
  text = text.substr(0, text.find_last_not_of(space) + 1);
  FontLength length;
  // A bare "em" has no number before its unit and ends as 0 pixels.
  if (text.size() > 2) {
    if (EndsWith(text, "em")) length.unit = kEm;
    if (EndsWith(text, "dp")) length.unit = kDp;
    if (length.unit != kPx || EndsWith(text, "px")) text.remove_suffix(2);
  }
  // sscanf needs a terminated string, which a view does not promise. It stops at the first
  // unreadable character, so "12pt" reads as 12 pixels.
  std::string number(text);
  if (std::sscanf(number.c_str(), "%f", &length.value) != 1) length.value = 0;
  return length;
}

// 3dp on a 1536 screen with a 768 design is 6 pixels; 0.5em at size 12 is about 8.33.
float FontLength::ToPixels(float font_size) const {
  switch (unit) {
    case kDp:
      return value * float(g_screen_height) / float(g_design_height);
    case kEm:
      return value * font_size * 100.0f / 72.0f;
    default:
      return value;
  }
}

TrueText_Font::TrueText_Font() : layers(1) { paragraph_spacing = FontLength{0.5f, FontLength::kEm}; }

void TrueText_Font::ResolveLengths() {
  // Positional: the order must match the fields of Resolved.
  px = {clip_top.ToPixels(size),     clip_right.ToPixels(size),       clip_bottom.ToPixels(size),
        clip_left.ToPixels(size),    word_spacing.ToPixels(size),     letter_spacing.ToPixels(size),
        line_spacing.ToPixels(size), paragraph_spacing.ToPixels(size)};
}

void TrueText_Font::ComputeLayerExtent() {
  // Starting from 0 keeps the unshifted glyph inside: an x of 3 with a blur of 2 gives 0 to 5, not
  // 1 to 5.
  min_x = max_x = min_y = max_y = 0;
  for (const FontLayer& layer : layers) {
    float x = layer.x.ToPixels(size), y = layer.y.ToPixels(size), blur = layer.blur.ToPixels(size);
    min_x = std::min(min_x, x - blur);
    max_x = std::max(max_x, x + blur);
    min_y = std::min(min_y, y - blur);
    max_y = std::max(max_y, y + blur);
  }
}

}  // namespace brio
