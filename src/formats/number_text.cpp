// ReadLeadingInt and ReadLeadingFloat: atoi-like reading without overflow, and atof-like
// reading restricted to decimal notation.
#include "formats/number_text.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace brio {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view SkipBlanks(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  return text.substr(start);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int ReadLeadingInt(std::string_view text) {
  text = SkipBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Reading stops once the magnitude passes INT_MAX + 1 (INT_MIN's magnitude): it clamps anyway.
  long long value = 0;
  for (char c : text) {
    if (!IsDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) return value > static_cast<long long>(INT_MAX) ? INT_MIN : static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

float ReadLeadingFloat(std::string_view text) {
  text = SkipBlanks(text);
  size_t sign_length = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  // A decimal number starts with a digit or a point; strtof would also read the words "inf" and
  // "nan" (so "info" would be infinite).
  if (text.size() <= sign_length || !(IsDigit(text[sign_length]) || text[sign_length] == '.')) {
    return 0.0f;
  }
  // strtof would read "0x.." as hexadecimal; a decimal reading stops after the "0".
  if (text.size() > sign_length + 1 && text[sign_length] == '0' &&
      (text[sign_length + 1] == 'x' || text[sign_length + 1] == 'X')) {
    return text[0] == '-' ? -0.0f : 0.0f;
  }
  std::string terminated(text);
  return std::strtof(terminated.c_str(), nullptr);
}

}  // namespace brio
