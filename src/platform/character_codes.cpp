// UTF-8 text to 8-bit character codes: each well-formed sequence is decoded, and kept when its
// code point is at most 255.
#include "platform/character_codes.h"

#include <cstdint>

namespace brio {
namespace {

// Length of the UTF-8 sequence that `lead` starts, and the payload bits of the lead byte;
// 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead, uint32_t* bits) {
  if (lead < 0x80) {
    *bits = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    *bits = lead & 0x1F;
    return 2;
  }
  if ((lead & 0xF0) == 0xE0) {
    *bits = lead & 0x0F;
    return 3;
  }
  if ((lead & 0xF8) == 0xF0) {
    *bits = lead & 0x07;
    return 4;
  }
  return 0;
}

// An over-long encoding (a short code point written with more bytes) is malformed.
constexpr uint32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

std::vector<int> EightBitCharactersOfUtf8(std::string_view text) {
  std::vector<int> characters;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t at = 0;
  while (at < text.size()) {
    uint32_t code_point = 0;
    int length = SequenceLength(bytes[at], &code_point);
    size_t taken = 1;
    while (length > 1 && taken < size_t(length) && at + taken < text.size() &&
           (bytes[at + taken] & 0xC0) == 0x80) {
      code_point = (code_point << 6) | (bytes[at + taken] & 0x3F);
      ++taken;
    }
    bool well_formed = length > 0 && taken == size_t(length) && code_point >= kSmallestOfLength[length];
    if (well_formed && code_point <= 255) characters.push_back(int(code_point));
    at += taken;
  }
  return characters;
}

}  // namespace brio
