// The 8-bit character codes a window delivers for typed text: one per code point of UTF-8 text
// that fits in 8 bits (Latin-1), the same on every platform and in the headless driver.
#pragma once

#include <string_view>
#include <vector>

namespace brio {

// The code points of UTF-8 `text` that fit in 8 bits, in order; longer code points and malformed
// bytes (over-long, stray or cut-off sequences) are dropped.
std::vector<int> EightBitCharactersOfUtf8(std::string_view text);

}  // namespace brio
