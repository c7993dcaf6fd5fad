// BitmapFont: a font of pre-rendered glyphs on page textures, read from its glyph description
// (the "<font", "<glyph" and "<char" lines) and its optional ".fnt" metrics file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "render/texture_manager.h"

namespace brio {

struct BitmapGlyph {
  uint8_t page = 0;
  int8_t x_offset = 0;
  int8_t y_offset = 0;  // the file's value negated
  uint8_t advance = 0;
  int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // on the page, in texture pixels
  uint8_t width = 0, height = 0;           // of the quad, in font units
  uint8_t corner1 = 1, corner3 = 3;        // the corners that get (u1, v0) and (u0, v1)
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float dir_x = 1, dir_y = 1;
};

struct BitmapFont {
  std::string path;  // lower-cased glyph description path
  std::string name;  // file name without directory, extension and trailing digits, lower-cased
  int size = 10;
  float nominal_size = 10, space_length = 0, border = 0, character_spacing = 0, line_spacing = 0,
        paragraph_spacing = 0;
  std::vector<BitmapGlyph> glyphs;
  std::map<char16_t, int> characters;  // unit → glyph number
  std::vector<ImageHandle> pages;
  bool pages_to_load = true;
  bool coordinates_to_compute = true;

  const BitmapGlyph* GlyphOf(char16_t unit) const {
    auto found = characters.find(unit);
    return found == characters.end() ? nullptr : &glyphs[size_t(found->second)];
  }
  // The texture of page `i`, or null.
  const Texture* PageTexture(size_t i) const {
    return i < pages.size() && pages[i] ? pages[i]->texture : nullptr;
  }
};

// Adds what a glyph description holds to `font`: the "<font" values, the glyphs and the character
// map (a character keeps its first glyph). Every other line is ignored.
void ParseGlyphDescription(std::string_view text, BitmapFont* font);

// The glyph description at `path` (fatal when missing), its metrics file and its pages; null
// (after "Can't load font: %s") when it maps no character.
std::unique_ptr<BitmapFont> ReadBitmapFont(const std::string& path);

// Looks the page textures up again when they are marked to load, then the texture coordinates.
void LoadBitmapFontPages(BitmapFont& font);

}  // namespace brio
