// UTF-8 decoding by the standard's well-formedness table: overlong forms, surrogates and values
// above U+10FFFF are malformed, each maximal bad subpart giving one replacement character.
#include "text/unicode_text.h"

namespace brio {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at `i`, advancing `i` past it (at least one byte).
char32_t DecodeOne(std::string_view text, size_t& i) {
  auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int length;
  char32_t value;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    if (i >= text.size()) return kReplacement;
    unsigned char next = byte(i);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return kReplacement;
    value = value << 6 | (next & 0x3F);
    ++i;
  }
  return value;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text, size_t limit) {
  std::u16string units;
  units.reserve(std::min(text.size(), limit));
  size_t i = 0;
  while (i < text.size() && units.size() < limit) {
    char32_t c = DecodeOne(text, i);
    if (c < 0x10000) {
      units.push_back(char16_t(c));
    } else {
      if (units.size() + 2 > limit) break;
      c -= 0x10000;
      units.push_back(char16_t(0xD800 + (c >> 10)));
      units.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    }
  }
  return units;
}

char16_t FirstCharacterAsUnit(std::string_view text) {
  if (text.empty()) return 0;
  size_t i = 0;
  char32_t c = DecodeOne(text, i);
  return c < 0x10000 ? char16_t(c) : 0;
}

}  // namespace brio
