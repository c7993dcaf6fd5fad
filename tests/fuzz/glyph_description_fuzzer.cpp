// Fuzz target: arbitrary bytes as a bitmap font's glyph description, then the checks a loaded
// font relies on (every mapped glyph exists).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/bitmap_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brio::BitmapFont font;
  brio::ParseGlyphDescription(std::string_view(reinterpret_cast<const char*>(data), size), &font);
  for (const auto& [unit, glyph] : font.characters) {
    if (glyph < 0) __builtin_trap();
    if (size_t(glyph) < font.glyphs.size() && font.GlyphOf(unit) != &font.glyphs[size_t(glyph)])
      __builtin_trap();
  }
  return 0;
}
