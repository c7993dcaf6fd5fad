// Drawing and measuring a text by font spec on whichever path is on: TrueText when true_text
// is on, bitmap fonts (with the global font scaling) otherwise.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/true_text.h"

namespace brio {

struct TextBox {
  float max_width = 0, max_height = 0;  // 0: no limit
  int flags = 0;
};

void DrawTextBySpec(std::string_view spec, float x, float y, std::string_view text, const TextBox& box,
                    uint32_t colour);
TextSize MeasureTextBySpec(std::string_view spec, std::string_view text, const TextBox& box);

}  // namespace brio
