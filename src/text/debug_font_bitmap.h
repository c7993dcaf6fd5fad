// The built-in debug font's pixels, generated at build time by tools/debug-font: a 256 × 256
// 8-bit grey bitmap of 16 × 16 cells (code c at column c % 16, row c / 16) and the advances.
#pragma once

namespace brio {

inline constexpr int kDebugFontCell = 16;
inline constexpr int kDebugFontSide = 256;
extern const unsigned char kDebugFontBitmap[kDebugFontSide * kDebugFontSide];
extern const unsigned char kDebugFontAdvances[256];

}  // namespace brio
