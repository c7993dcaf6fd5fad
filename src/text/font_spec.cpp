// Splitting font specs and file names at their trailing digits.
#include "text/font_spec.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace brio {

// Scans back from the end over the digits; both parsers cut at the index returned, which equals
// the text's size when it doesn't end in a digit.
size_t TrailingDigitsStart(std::string_view text) {
  size_t start = text.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
  return start;
}

int TakeTrailingNumber(std::string& text) {
  size_t start = TrailingDigitsStart(text);
  if (start == text.size()) return -1;
  // Nine digits at most, so the value fits an int.
  int number = std::atoi(text.substr(start, 9).c_str());
  text.resize(start);
  return number;
}

FontSpec ParseFontSpec(std::string_view spec) {
  size_t digits = TrailingDigitsStart(spec);
  // Without digits the size is 10; "common 18" gives "common" and 18.
  if (digits == spec.size()) return {std::string(spec), 10};
  FontSpec parsed;
  parsed.size = float(std::atof(std::string(spec.substr(digits)).c_str()));
  std::string_view name = spec.substr(0, digits);
  while (!name.empty() && std::strchr(" \t\n\r", name.back())) name.remove_suffix(1);
  parsed.name = std::string(name);
  return parsed;
}

}  // namespace brio
