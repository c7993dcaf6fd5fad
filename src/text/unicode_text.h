// UTF-8 to UTF-16 conversion for text layout, with the length limit of every text path and a
// clean answer for bytes that are not valid UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brio {

// The longest text (in UTF-16 units) that a layout takes; the rest of a longer text is cut.
inline constexpr size_t kMaxTextUnits = 1399;

// Each malformed or truncated sequence becomes U+FFFD; code points above U+FFFF become surrogate
// pairs, never split by the limit.
std::u16string Utf8ToUtf16(std::string_view text, size_t limit = kMaxTextUnits);

// The first character of `text` as one UTF-16 unit (0 for none, or for a character above U+FFFF).
char16_t FirstCharacterAsUnit(std::string_view text);

}  // namespace brio
