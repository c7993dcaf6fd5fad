// TrueText, the glyph cache: TrueType and OpenType text laid out into blocks, rasterised once
// into one large cache texture and drawn as one quad per block. Everything here does nothing
// (and measures 0 × 0) while true_text is off or between TrueTextDestroy and TrueTextInit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/sized_font.h"

namespace brio {

struct Texture;
class TrueText_Font;

struct TextSize {
  float width = 0, height = 0;
};

// What a draw needs of a cached block.
struct TextQuad {
  const Texture* texture = nullptr;  // null: nothing to draw
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  bool rotated = false;
  float width = 0, height = 0;            // the block less its border, in pixels
  float text_width = 0, text_height = 0;  // from the layout
};

struct TextRequest {
  std::string_view font_name;
  float size = 0;
  std::string_view text;
  float max_width = 0, max_height = 0;  // 0: no limit
  int flags = 0;
};

// Start-up (after the renderer exists; nothing while true_text is off) and shutdown, also around
// a display rebuild.
void TrueTextInit();
void TrueTextDestroy();
bool IsTrueTextActive();
// Forgets every font, measurement and cached block (gfx_reset_true_text_cache).
void TrueTextResetCache();
// While set, new blocks are painted on a red background (the font debug view).
void SetTrueTextDebugBackgrounds(bool on);

// The font of that name and size, made on first use and prepared for drawing; null while off.
TrueText_Font* GetFont(std::string_view name, float size);
// Whether the font definition of `name` names a ".png" font: such text is drawn with the bitmap
// font of that name instead.
bool NamesBitmapFont(std::string_view name);
TextSize MeasureText(const TextRequest& request);
// The block of the request, rasterised now if it is new and `allow` is set; an empty quad when
// it cannot be had (or is new and not allowed yet).
TextQuad GetText(bool allow, const TextRequest& request);

struct TextPlacement {
  float x = 0, y = 0;
  float angle = 0;  // degrees
  float scale_x = 1, scale_y = 1;
  uint32_t colour = 0xFFFFFFFF;  // 0xAARRGGBB
};
// With `prepare_only` the block is only made ready (and may be rasterised); otherwise it is drawn
// as one quad, aligned on its origin by the request's flags.
void TrueText_Render(bool prepare_only, const TextRequest& request, const TextPlacement& placement);

}  // namespace brio
