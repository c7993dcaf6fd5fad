// The TrueText layout: a UTF-8 text broken into lines by the break rules (spaces, hard breaks,
// and the Japanese and Chinese rules) and measured into the size of its cache block.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/truetext_font.h"

namespace brio {

inline constexpr int kMaxTextLines = 64;

struct TextLine {
  int start = 0, end = 0;  // the units [start, end) of the text drawn on this line
  float width = 0;
  float gap = 0;  // extra space below the line (paragraph spacing after a newline)
};

struct LaidOutText {
  std::u16string units;  // the text as laid out (a space appended)
  // Per unit: how far it moves the pen (spacing and kerning included), and the kerning alone,
  // which also shifts where its glyph is drawn.
  std::vector<float> advances, kernings;
  std::vector<TextLine> lines;
  int paragraphs = 0;
  float text_width = 0, text_height = 0;  // before clipping, rounding and the border
  int block_width = 0, block_height = 0;  // of the cache block, with its 1-pixel border
};

// The units that end a line (carriage return) or a paragraph (newline); never drawn.
inline bool IsHardBreak(char16_t unit) { return unit == u'\n' || unit == u'\r'; }

// Lays `text` out with `font`, which GetFont has prepared. A limit of 0 is no limit; `flags`
// are the alignment flags (right and center widen a wrapped block to the maximum width).
LaidOutText LayoutText(TrueText_Font& font, std::string_view text, float max_width, float max_height,
                       int flags);

}  // namespace brio
