// TrueText line breaking: the text is cut into words at the allowed breaks and the words are
// placed greedily, then the block is measured with the layers' extent, spacing and clipping.
#include "text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "text/alignment.h"
#include "text/unicode_text.h"

namespace brio {
namespace {

// LayoutText puts this in place of such a space and turns it back at the end; ClassOf sees it as
// kOther, so no break can follow it, while UnitAdvance still measures it as a space.
constexpr char16_t kKeepTogether = 0xE000;  // a space that must not break before ? ! - : ;

enum BreakClass { kOther = 0, kSpace = 1, kLineBreak = 2, kParagraphBreak = 3, kIdeographic = 4 };

BreakClass ClassOf(char16_t unit) {
  if (unit == u' ') return kSpace;
  if (unit == u'\r') return kLineBreak;
  if (unit == u'\n') return kParagraphBreak;
  if (unit >= 0x3000 && unit <= 0x9FFF) return kIdeographic;
  return kOther;
}

// Opening brackets and quotes: no break after them.
bool IsOpening(char16_t unit) { return unit == u'“' || unit == u'「' || unit == u'『' || unit == u'（'; }

// Closing punctuation: no break before it.
bool IsClosing(char16_t unit) {
  switch (unit) {
    case u'.':
    case u':':
    case u'”':
    case u'‥':
    case u'…':
    case u'、':
    case u'。':
    case u'」':
    case u'』':
    case u'！':
    case u'）':
    case u'，':
    case u'：':
    case u'？':
      return true;
    default:
      return false;
  }
}

// The unit before i decides whether a break is possible, and the unit at i can only forbid it: 漢a
// may break in the middle, a漢 may not.
bool BreakAllowedBefore(const std::u16string& units, size_t i) {
  if (i == 0) return false;
  char16_t previous = units[i - 1], unit = units[i];
  BreakClass before = ClassOf(previous);
  if (before == kLineBreak || before == kParagraphBreak) return true;  // hard breaks always break
  if (before != kSpace && before != kIdeographic) return false;
  if (IsOpening(previous) || IsClosing(unit)) return false;
  return !(previous == u'一' && unit == u'一');
}

bool IsSpace(char16_t unit) { return unit == u' '; }

struct LineBuilder {
  LaidOutText& out;
  TrueText_Font& font;
  float max_height;
  float extra_height;
  TextLine line;
  bool stopped = false;

  // Whether one more line fits under the maximum height.
  bool RoomForAnotherLine() const {
    if (int(out.lines.size()) + 1 > kMaxTextLines) return false;
    if (max_height <= 0) return true;
    float lines = float(out.lines.size() + 1);
    return lines * font.line_height + extra_height + std::max(-font.descender, 0.0f) <= max_height;
  }
  // Ends the line at `end` (trailing spaces not drawn) and starts the next at `next`.
  void EndLine(int end, int next, const std::vector<float>& advances) {
    // Trimming stops at the line's start, so a line of spaces alone is kept as an empty line.
    while (end > line.start && IsSpace(out.units[size_t(end) - 1])) {
      --end;
      line.width -= advances[size_t(end)];
    }
    line.end = end;
    out.lines.push_back(line);
    // Room is checked only after a line is added, so the first line is kept even when it is taller
    // than the limit; once stopped is set the caller must add nothing more.
    if (!RoomForAnotherLine()) {
      stopped = true;
      return;
    }
    line = TextLine{next, next, 0, 0};
  }
};

// The advance of `unit` with the font's spacing; `previous` (0 for none) adds kerning, which is
// also given in `kerning`.
float UnitAdvance(TrueText_Font& font, char16_t previous, char16_t unit, float* kerning) {
  *kerning = 0;
  if (IsHardBreak(unit)) return 0;
  char16_t shown = unit == kKeepTogether ? u' ' : unit;
  float advance = font.GetAdvance(shown);
  advance += shown == u' ' ? font.px.word_spacing : font.px.letter_spacing;
  if (previous && !IsHardBreak(previous))
    *kerning = font.GetKerning(previous == kKeepTogether ? u' ' : previous, shown);
  return advance + *kerning;
}

}  // namespace

LaidOutText LayoutText(TrueText_Font& font, std::string_view text, float max_width, float max_height,
                       int flags) {
  LaidOutText out;
  out.units = Utf8ToUtf16(text);
  // The extra space means there is at least one unit, so an empty text still gets one line;
  // EndLine trims the space where it ends a line.
  out.units.push_back(u' ');
  std::u16string& units = out.units;
  float extra_width = font.max_x - font.min_x, extra_height = font.max_y - font.min_y;
  if (max_width > 0) max_width = std::max(max_width - extra_width, 0.0f);
  if (max_height > 0) max_height = std::max(max_height - extra_height, 0.0f);

  bool has_hard_break = false;
  for (size_t i = 0; i + 1 < units.size(); ++i) {
    if (IsSpace(units[i])) {
      char16_t next = units[i + 1];
      if (next == u'?' || next == u'!' || next == u'-' || next == u':' || next == u';')
        units[i] = kKeepTogether;
    }
    has_hard_break |= IsHardBreak(units[i]);
  }
  std::vector<float>& advances = out.advances;
  advances.resize(units.size());
  out.kernings.resize(units.size());
  for (size_t i = 0; i < units.size(); ++i)
    advances[i] = UnitAdvance(font, i ? units[i - 1] : 0, units[i], &out.kernings[i]);

  LineBuilder builder{out, font, max_height, extra_height, {}};
  // With no width limit and no hard break nothing can end a line early, so the whole text is one
  // line.
  if (max_width <= 0 && !has_hard_break) {
    for (float advance : advances) builder.line.width += advance;
    builder.EndLine(int(units.size()), int(units.size()), advances);
  } else {
    // Words run from one allowed break to the next; a word that does not fit starts a new line.
    size_t word_start = 0;
    while (word_start < units.size() && !builder.stopped) {
      size_t word_end = word_start + 1;
      while (word_end < units.size() && !BreakAllowedBefore(units, word_end)) ++word_end;
      // visible leaves out trailing spaces, which may hang over the limit: with a limit of 100, a
      // line at 60 takes a word of 40 plus a space of 5, and if the line ends there EndLine brings
      // 105 back to 100.
      float width = 0, visible = 0;
      for (size_t i = word_start; i < word_end; ++i) {
        width += advances[i];
        if (!IsSpace(units[i])) visible = width;
      }
      bool line_has_text = builder.line.end > builder.line.start;
      // A word wider than the limit is placed whole on an empty line and overruns it, since
      // wrapping there would only add an empty line before it.
      if (max_width > 0 && line_has_text && builder.line.width + visible > max_width) {
        builder.EndLine(int(word_start), int(word_start), advances);
        if (builder.stopped) break;
      }
      builder.line.width += width;
      builder.line.end = int(word_end);
      char16_t last = units[word_end - 1];
      if (IsHardBreak(last)) {
        if (last == u'\n') {
          builder.line.gap = font.px.paragraph_spacing;
          ++out.paragraphs;
        }
        // The break unit is left out of the drawn range; its advance is 0, so the width needs no
        // correction.
        builder.EndLine(int(word_end) - 1, int(word_end), advances);
      }
      word_start = word_end;
    }
    // The appended space is not a hard break, so unless stopped is set a line is still open here.
    if (!builder.stopped) builder.EndLine(builder.line.end, builder.line.end, advances);
  }
  for (char16_t& unit : units)
    if (unit == kKeepTogether) unit = u' ';

  float widest = 0;
  for (const TextLine& line : out.lines) widest = std::max(widest, line.width);
  int lines = int(out.lines.size());
  out.text_width = widest + extra_width;
  // max_width was reduced by extra_width above, so the sum is the asked maximum again: 200 with an
  // extra of 6 becomes 194 and then 200.
  if (max_width > 0 && lines > 1 && (flags & (kAlignRight | kAlignCenter)))
    out.text_width = extra_width + max_width;
  // Line spacing goes between lines only: 3 lines of 20, spacing 2, one paragraph of 5, an extra
  // of 4 and a descender of -4 give 60 + 4 + 5 + 4 + 4 = 77.
  out.text_height = float(lines) * font.line_height + float(std::max(lines - 1, 0)) * font.px.line_spacing +
                    float(out.paragraphs) * font.px.paragraph_spacing + extra_height +
                    std::max(-font.descender, 0.0f);
  float clipped_width = std::max(out.text_width - font.px.clip_left - font.px.clip_right, 0.0f);
  float clipped_height = std::max(out.text_height - font.px.clip_top - font.px.clip_bottom, 0.0f);
  // The cap keeps the cast to int in range, and the 2 is one pixel of border on each side: a
  // clipped width of 75.5 gives 76 + 2 = 78.
  out.block_width = int(std::ceil(std::min(clipped_width, 1e7f))) + 2;
  out.block_height = int(std::ceil(std::min(clipped_height, 1e7f))) + 2;
  return out;
}

}  // namespace brio
