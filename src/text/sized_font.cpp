// Splitting sized font names and font file names at their trailing digits.
#include "text/sized_font.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace brio {

size_t TrailingDigitsStart(std::string_view text) {
  size_t start = text.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
  // A text of digits alone gives 0.
  return start;
}

int TakeTrailingNumber(std::string& text) {
  size_t start = TrailingDigitsStart(text);
  if (start == text.size()) return -1;
  // At most nine digits are read, so the number fits an int; the resize still drops the whole run:
  // "a1234567890" gives 123456789 and leaves "a".
  int number = std::atoi(text.substr(start, 9).c_str());
  text.resize(start);
  return number;
}

SizedFont ParseSizedFont(std::string_view font) {
  size_t digits = TrailingDigitsStart(font);
  if (digits == font.size()) return {std::string(font), 10};
  SizedFont parsed;
  // The digits carry no sign or point, so "common12.5" gives the name "common12." and the size 5.
  parsed.size = float(std::atof(std::string(font.substr(digits)).c_str()));
  std::string_view name = font.substr(0, digits);
  while (!name.empty() && std::strchr(" \t\n\r", name.back())) name.remove_suffix(1);
  parsed.name = std::string(name);
  return parsed;
}

}  // namespace brio
