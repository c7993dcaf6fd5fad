// The built-in debug font over its generated bitmap: glyphs for the glyph cache, and quads drawn
// straight from its own 256 × 256 alpha texture.
#include "text/debug_font.h"

#include <algorithm>

#include "render/renderer.h"
#include "render/texture_manager.h"
#include "text/debug_font_bitmap.h"

namespace brio {
namespace {

// Supplies a built-in font in two ways: as a font object whose glyph images are copied from the
// bitmap, and as text drawn directly with quads from one shared texture. Both find a glyph in a
// grid of 16 columns by its code and take its advance from the same table. The texture is made at
// the first drawing that finds a texture manager and is kept until it is released.
constexpr float kTopAboveY = 4;
Texture* g_texture = nullptr;

}  // namespace

int DebugFontAdvance(unsigned char code) { return kDebugFontAdvances[code]; }

void TrueText_DebugFont::PrepareFace() {
  descender = 0;
  line_height = kDebugFontCell;
}

float TrueText_DebugFont::GetAdvance(char16_t code) {
  return code < 256 ? float(kDebugFontAdvances[code]) : 0;
}

GlyphRecord TrueText_DebugFont::RenderGlyph(char16_t code, GreyImage* image, float outline) {
  GlyphRecord record;
  // Codes from 256 up have no cell: they get an empty image and advance 0.
  int width = code < 256 ? kDebugFontAdvances[code] : 0;
  image->Resize(width, width > 0 ? kDebugFontCell : 0);
  // The low four bits of the code pick the column and the rest the row, so code 65 is in row 4,
  // column 1.
  const unsigned char* cell = kDebugFontBitmap + size_t(code / 16) * kDebugFontCell * kDebugFontSide +
                              size_t(code % 16) * kDebugFontCell;
  for (int row = 0; row < image->height; ++row)
    std::copy(cell + size_t(row) * kDebugFontSide, cell + size_t(row) * kDebugFontSide + width,
              image->pixels.begin() + size_t(row) * width);
  record.width = image->width;
  record.height = image->height;
  record.advance = float(width);
  return record;
}

Texture* DebugFontTexture() {
  // Without a manager this returns null and a later call tries again.
  if (g_texture || !HasTextureManager()) return g_texture;
  g_texture = GetTextureManager().CreateBlankTexture(kDebugFontSide, kDebugFontSide,
                                                     {.alpha = true, .keep_32bit = true});
  if (g_texture)
    GetRenderer().UpdateTexture(*g_texture, 0, 0, kDebugFontSide, kDebugFontSide, kDebugFontBitmap,
                                PixelLayout::kAlpha);
  return g_texture;
}

void ReleaseDebugFontTexture() {
  if (g_texture && HasTextureManager()) GetTextureManager().ReleaseReference(g_texture);
  // Cleared even when the manager is already gone, so no stale pointer remains and a later call
  // can create the texture anew.
  g_texture = nullptr;
}

void DrawDebugTextWithShadow(float x, float y, std::string_view text, uint32_t colour, uint32_t shadow) {
  // The shadow goes first, so that the text covers it.
  DrawDebugText(x + 1, y + 1, text, shadow);
  DrawDebugText(x, y, text, colour);
}

float DebugTextWidth(std::string_view text) {
  float width = 0;
  // Counts bytes, not characters: a two-byte UTF-8 character adds two advances, just as
  // DrawDebugText draws two cells.
  for (unsigned char code : text) width += float(kDebugFontAdvances[code]);
  return width;
}

void DrawDebugText(float x, float y, std::string_view text, uint32_t colour) {
  const Texture* texture = DebugFontTexture();
  if (!texture) return;
  constexpr float kCell = kDebugFontCell, kUnit = 1.0f / kDebugFontSide;
  float top = y - kTopAboveY;
  for (unsigned char code : text) {
    float u = float(code % 16) * kCell * kUnit, v = float(code / 16) * kCell * kUnit;
    float u2 = u + kCell * kUnit, v2 = v + kCell * kUnit;
    Vertex quad[4] = {{x, top, 0, colour, u, v},
                      {x + kCell, top, 0, colour, u2, v},
                      {x + kCell, top + kCell, 0, colour, u2, v2},
                      {x, top + kCell, 0, colour, u, v2}};
    GetRenderer().AddQuad(quad, texture, kAddressClamp);
    // The quad shows the whole cell, but the pen moves by the glyph's own advance.
    x += float(kDebugFontAdvances[code]);
  }
}

}  // namespace brio
