// Sized font names ("georgia24": a font name followed by a size) and the trailing-number rules
// that font file names and sized names share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brio {

struct SizedFont {
  std::string name;
  float size = 10;
};

// Where the trailing decimal digits of `text` begin (text.size() when there are none).
size_t TrailingDigitsStart(std::string_view text);
// Removes the trailing decimal digits of `text` and gives their number; -1 when there are none.
int TakeTrailingNumber(std::string& text);
// "georgia24" → ("georgia", 24), trailing white space removed from the name; a name without
// trailing digits keeps its text and the size 10.
SizedFont ParseSizedFont(std::string_view font);

}  // namespace brio
