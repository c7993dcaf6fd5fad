// BitmapFontManager: the loaded bitmap fonts, the current font with its drawing transform, and
// the layout (breaking, alignment) and drawing of text with one draw per page.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/vertex.h"
#include "text/bitmap_font.h"

namespace brio {

inline constexpr int kMaxBitmapGlyphs = 1400;
inline constexpr int kMaxBitmapLines = 1000;

struct BitmapPlacement {
  float x = 0, y = 0;  // font units
  uint32_t colour = 0xFFFFFFFF;
  const BitmapGlyph* glyph = nullptr;
  int unit_index = 0;  // where in the text the glyph came from
};

struct BitmapLayout {
  std::vector<BitmapPlacement> placements;
  std::vector<int> line_lengths;  // placements per line
  float width = 0, height = 0;    // measured, in font units
};

class BitmapFontManager {
 public:
  // Every glyph description matching the pattern in the storage chain, in name order; the count loaded.
  int LoadBitmapFonts(const std::string& pattern);
  BitmapFont* LoadBitmapFont(const std::string& path);
  bool ReleaseBitmapFont(std::string_view font);
  // Makes the font of that name nearest the size current (the size from the name when below 1).
  bool SelectBitmapFont(std::string_view font, int size);
  void SetDrawingTransform(float x, float y, float angle, float scale_x, float scale_y);
  void ReleaseAll();

  // Lays `text` out with the current font in font units; 0 placements without a current font.
  int LayoutBitmapText(BitmapLayout* layout, std::u16string_view text, float max_width, float max_height,
                       int flags, uint32_t colour);
  // Lays out (text given) or recolours the last layout (no text, a colour not 0), then draws it
  // at the drawing transform moved by (dx, dy).
  void DrawBitmapText(float dx, float dy, const char* text, float max_width, float max_height, int flags,
                      uint32_t colour);

  const BitmapFont* current_font() const { return current_; }
  float font_scale() const { return font_scale_; }
  float measured_width() const { return last_.width; }
  float measured_height() const { return last_.height; }
  const BitmapLayout& last_layout() const { return last_; }
  bool asian_wrapping = false;
  const std::vector<std::unique_ptr<BitmapFont>>& fonts() const { return fonts_; }

 private:
  void DrawPage(size_t page, const std::vector<const BitmapPlacement*>& placements);

  std::vector<std::unique_ptr<BitmapFont>> fonts_;
  BitmapFont* current_ = nullptr;
  float font_scale_ = 1;
  float x_ = 0, y_ = 0, angle_ = 0, scale_x_ = 1, scale_y_ = 1;
  float x_origin_ = 0, y_origin_ = 0;  // of the text being drawn
  BitmapLayout last_;
  std::vector<uint16_t> indices_;  // quad i: 4i, 4i+1, 4i+2, 4i, 4i+2, 4i+3
  std::vector<Vertex> vertices_;
};

// The process-wide manager, made at its first use.
BitmapFontManager& GetBitmapFontManager();

}  // namespace brio
