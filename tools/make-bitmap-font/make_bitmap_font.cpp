// make-bitmap-font: renders a TrueType or OpenType font at one size through FreeType into a page
// image (white glyphs on transparent, PNG) and the glyph description the engine's bitmap fonts
// read ("<font", "<glyph" and "<char" lines), for the characters of a UTF-8 text file or ASCII.
//
//   make-bitmap-font FONT SIZE OUTPUT_BASE [CHARACTERS_FILE]
//
// writes OUTPUT_BASE.txt and OUTPUT_BASE.png; name OUTPUT_BASE after the size ("fonts/title24").
#include <ft2build.h>
#include FT_FREETYPE_H
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPage = 512;
// Clear pixels kept between neighbouring glyphs and along the page edges.
constexpr int kPadding = 1;

// The code points of UTF-8 text (malformed bytes are skipped).
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length. 0 marks a stray continuation byte (0x80 to 0xBF),
    // which is skipped alone so that reading picks up again at the next byte.
    int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || i + size_t(length) > text.size()) {
      ++i;
      continue;
    }
    // The mask strips the length bits from the lead byte. For E2 82 AC, 0xE2 & 0x0F is 2, then 2
    // << 6 | 0x02 is 0x82, and 0x82 << 6 | 0x2C is 0x20AC.
    char32_t value = length == 1 ? c : c & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) value = value << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    // Drops control characters, such as the line breaks of the characters file, and anything Utf8
    // could not write in three bytes.
    if (value >= 32 && value < 0x10000) points.push_back(value);
    i += size_t(length);
  }
  return points;
}

// The reverse of CodePoints for values below 0x10000: U+00E9 becomes C3 A9.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6), out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | c >> 12), out += char(0x80 | (c >> 6 & 0x3F)), out += char(0x80 | (c & 0x3F));
  }
  return out;
}

// The result goes inside a double-quoted attribute, so characters with a meaning in markup are
// written as entities.
std::string Entity(char32_t c) {
  switch (c) {
    case '"':
      return "&quot;";
    case '&':
      return "&amp;";
    case '\'':
      return "&apos;";
    case ' ':
      return "&nbsp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return Utf8(c);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make-bitmap-font FONT SIZE OUTPUT_BASE [CHARACTERS_FILE]\n");
    return 2;
  }
  int size = std::atoi(argv[2]);
  std::string base = argv[3];
  std::string characters;
  // Printable ASCII, 32 to 126, comes first in every font; the characters file can only add to it.
  for (int c = 32; c < 127; ++c) characters += char(c);
  if (argc > 4) {
    std::ifstream file(argv[4]);
    std::stringstream text;
    text << file.rdbuf();
    characters += text.str();
  }
  FT_Library library;
  FT_Face face;
  // The order matters: each call needs the one before it, and the chain stops at the first
  // failure, which FreeType reports as a nonzero value. A SIZE that is not a number reads as 0 and
  // is refused here. Sizes are in 1/64 point, and at 72 dpi a point is a pixel, so 24 is passed as
  // 1536.
  if (size < 1 || size > 200 || FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face) ||
      FT_Set_Char_Size(face, 0, size * 64, 72, 72)) {
    std::fprintf(stderr, "make-bitmap-font: cannot read %s at size %s\n", argv[1], argv[2]);
    return 1;
  }
  std::vector<unsigned char> page(size_t(kPage) * kPage * 4, 0);
  std::ostringstream description;
  int ascender = int(face->size->metrics.ascender >> 6);
  int space = 0;
  // The space gets no glyph of its own; its advance goes into the font line, with >> 6 turning
  // 1/64 pixels into whole ones.
  if (!FT_Load_Char(face, ' ', FT_LOAD_DEFAULT)) space = int(face->glyph->advance.x >> 6);
  // `line` is what the font's line height adds to the size: size 24 with height 28 gives 4, and
  // `paragraph` is 8.
  description << "<font size=\"" << size << "\" space=\"" << space << "\" border=\"0\" spacing=\"0\" line=\""
              << int(face->size->metrics.height >> 6) - size << "\" paragraph=\"" << size / 3 << "\"/>\n";
  // Collected apart so that all glyph lines come before the char lines that refer to them by
  // number.
  std::ostringstream chars;
  int x = kPadding, y = kPadding, row_height = 0, glyph_count = 0;
  std::vector<char32_t> seen;
  for (char32_t c : CodePoints(characters)) {
    if (c == ' ' || std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
    seen.push_back(c);
    if (FT_Load_Char(face, c, FT_LOAD_RENDER)) continue;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    int w = int(bitmap.width), h = int(bitmap.rows);
    // Glyphs fill rows from left to right. At x = 500 a glyph 12 wide needs 513 pixels, so it
    // moves to a new row below the tallest glyph of this one. The height test has to follow,
    // because this changes y.
    if (x + w + kPadding > kPage) x = kPadding, y += row_height + kPadding, row_height = 0;
    if (y + h + kPadding > kPage) {
      std::fprintf(stderr, "make-bitmap-font: the characters do not fit one %d x %d page\n", kPage, kPage);
      break;
    }
    for (int r = 0; r < h; ++r)
      for (int col = 0; col < w; ++col) {
        unsigned char* p = &page[(size_t(y + r) * kPage + size_t(x + col)) * 4];
        p[0] = p[1] = p[2] = 255;
        // Coverage becomes alpha over plain white. Rows are stepped by the pitch, which can be
        // larger than the width.
        p[3] = bitmap.buffer[r * bitmap.pitch + col];
      }
    description << "<glyph page=\"0\" xoffset=\"" << face->glyph->bitmap_left << "\" yoffset=\""
                << face->glyph->bitmap_top << "\" advance=\"" << (face->glyph->advance.x >> 6) << "\" x0=\""
                << x << "\" y0=\"" << y << "\" x1=\"" << x + w << "\" y1=\"" << y + h << "\"/>\n";
    // The number rises once per glyph line written, so it is that line's position counting from 0.
    // Characters that failed to load take no number.
    chars << "<char id=\"" << Entity(c) << "\" glyph=\"" << glyph_count++ << "\"/>\n";
    x += w + kPadding;
    row_height = std::max(row_height, h);
  }
  (void)ascender;
  std::ofstream(base + ".txt") << description.str() << chars.str();
  bool written = stbi_write_png((base + ".png").c_str(), kPage, kPage, 4, page.data(), kPage * 4) != 0;
  // The face goes first, because closing the library also destroys the faces still open in it.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  std::printf("make-bitmap-font: %d glyphs into %s.txt and %s.png\n", glyph_count, base.c_str(),
              base.c_str());
  return written ? 0 : 1;
}
