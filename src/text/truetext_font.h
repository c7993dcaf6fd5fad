// TrueText_Font: what every TrueText font shares (its layers, clipping and spacing lengths and
// the face metrics) and the operations a face gives the layout and the rasteriser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_atlas.h"

namespace brio {

// A length of a font definition: pixels, dp (scaled with the screen height against the design
// height) or em (the font size in points at 100/72).
struct FontLength {
  enum Unit { kPx = 0, kDp = 1, kEm = 2 };
  float value = 0;
  int unit = kPx;

  // "12px", " 0.5em ", "3dp", "7" (pixels); a number that cannot be read is 0.
  static FontLength Parse(std::string_view text);
  float ToPixels(float font_size) const;
};

// The heights dp lengths are measured against; set by the glyph cache from the screen.
void SetFontLengthScreen(int screen_height, int design_height);

struct FontLayer {
  FontLength x, y;
  int colour_mode = 0;            // 0 the glyph's grey levels as white, 1 solid colour, 2 vertical gradient
  uint32_t colour1 = 0xFFFFFFFF;  // 0xAARRGGBB; solid colour or gradient start
  uint32_t colour2 = 0xFFFFFFFF;  // gradient end
  FontLength blur;
  float alpha = 1;
  float outline = 0;  // not 0: the glyph's outline stroked this wide instead of the filled glyph
};

// An 8-bit coverage image, one byte a pixel, rows top first.
struct GreyImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  void Resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(size_t(w) * size_t(h), 0);
  }
};

class TrueText_Font {
 public:
  TrueText_Font();
  virtual ~TrueText_Font() = default;
  TrueText_Font(const TrueText_Font&) = delete;
  TrueText_Font& operator=(const TrueText_Font&) = delete;

  // Makes the face ready for `size`: sets descender and line height; forgets the glyph kerned against.
  virtual void PrepareFace() = 0;
  // Horizontal advance in pixels of one UTF-16 unit.
  virtual float GetAdvance(char16_t code) = 0;
  // Kerning in pixels between two units (0 for fonts without kerning).
  virtual float GetKerning(char16_t left, char16_t right) { return 0; }
  // Rasterises one glyph into `image`; the record's kerning is against the glyph rendered before.
  virtual GlyphRecord RenderGlyph(char16_t code, GreyImage* image, float outline) = 0;

  // Resolves the lengths to pixels at the font's size.
  void ResolveLengths();
  // Widens the layer extent box by each layer's offset and blur at the font's size.
  void ComputeLayerExtent();

  std::string name = "system";
  float size = 10;
  std::vector<FontLayer> layers;
  float min_x = 0, max_x = 0, min_y = 0, max_y = 0;  // layer extent box
  FontLength clip_top, clip_right, clip_bottom, clip_left;
  FontLength word_spacing, letter_spacing, line_spacing, paragraph_spacing;
  // Pixels at the font's size, set by ResolveLengths.
  struct Resolved {
    float clip_top = 0, clip_right = 0, clip_bottom = 0, clip_left = 0;
    float word_spacing = 0, letter_spacing = 0, line_spacing = 0, paragraph_spacing = 0;
  } px;
  float descender = 0;
  float line_height = 0;
};

}  // namespace brio
