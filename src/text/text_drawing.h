// Drawing and measuring a text in a sized font ("common30") on whichever path is on: TrueText
// when true_text is on, bitmap fonts (with the global font scaling) otherwise.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/true_text.h"

namespace brio {

struct TextBox {
  float max_width = 0, max_height = 0;  // 0: no limit
  int flags = 0;
};

void DrawTextInFont(std::string_view font, float x, float y, std::string_view text, const TextBox& box,
                    uint32_t colour);
TextSize MeasureTextInFont(std::string_view font, std::string_view text, const TextBox& box);

}  // namespace brio
