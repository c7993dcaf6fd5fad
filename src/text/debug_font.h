// The built-in debug font: TrueText_DebugFont (the glyph cache's "system" font) and the simple
// text drawing of the frame-rate overlay, the console and gfx_render_simple_text.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/truetext_font.h"

namespace brio {

struct Texture;

class TrueText_DebugFont : public TrueText_Font {
 public:
  TrueText_DebugFont() { name = "system"; }
  void PrepareFace() override;
  float GetAdvance(char16_t code) override;
  GlyphRecord RenderGlyph(char16_t code, GreyImage* image, float outline) override;
};

// Advance in pixels of one byte of the debug font.
int DebugFontAdvance(unsigned char code);

// Draws `text` with one 16 × 16 quad per byte, the quads' top 4 pixels above y, in `colour`
// (0xAARRGGBB). Works whenever the renderer and the texture manager exist, whatever true_text says.
void DrawDebugText(float x, float y, std::string_view text, uint32_t colour);
// The text twice: first `shadow` one pixel right and down, then the text in `colour` (the overlays
// and the console are drawn so, to stay readable over any picture).
void DrawDebugTextWithShadow(float x, float y, std::string_view text, uint32_t colour, uint32_t shadow);
// The width of `text` in the debug font.
float DebugTextWidth(std::string_view text);
// The font's texture (made on first use), or null without a texture manager.
Texture* DebugFontTexture();
// Releases the texture; the next drawing makes it again (display rebuild, shutdown).
void ReleaseDebugFontTexture();

}  // namespace brio
