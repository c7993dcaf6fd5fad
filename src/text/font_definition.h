// Font definitions: "fonts/<name>.fn2" files in the key-value format naming the font file, its
// scale, clipping, spacing and layers, and the making of a TrueText font from one.
#pragma once

#include <memory>
#include <string_view>

#include "text/truetext_font.h"

namespace brio {

class FaceLibrary;

// The font of `name` at `size`: from its definition when the storage chain has one, else the
// face "fonts/<name>.ttf" (or ".otf"). Null when the definition names a ".png" font or the face
// cannot be read; a missing font file is the storage's fatal error.
// `names_bitmap_font` is set when the definition names a ".png" font.
std::unique_ptr<TrueText_Font> CreateFont(std::string_view name, float size, FaceLibrary& faces,
                                          bool* names_bitmap_font);

// A colour text: hexadecimal with an optional '#', six digits (RGB, opaque) or eight (ARGB).
uint32_t ParseFontColour(std::string_view text);

}  // namespace brio
