// Rasterising a text block: for each layer and line the pen walks the units, composing each
// glyph at its kerned position; the glyph image cache spares FreeType the glyphs seen before.
#include "text/block_rasteriser.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "render/surface.h"
#include "text/alignment.h"

namespace brio {

GlyphImageCache::GlyphImageCache() : atlas_(kSide, kSide, 0, 0) { image_.Resize(kSide, kSide); }

bool GlyphImageCache::Find(const std::string& key, GreyView* view, GlyphRecord* record) {
  AtlasSlot* slot = atlas_.Find(key);
  if (!slot) return false;
  *view = {image_.pixels.data() + size_t(slot->y) * kSide + slot->x, kSide, slot->width, slot->height,
           slot->rotated};
  *record = slot->glyph;
  return true;
}

void GlyphImageCache::Store(const std::string& key, const GreyImage& image, const GlyphRecord& record) {
  atlas_.AgeSlots();
  AtlasSlot* slot = atlas_.Allocate(key, std::max(image.width, 1), std::max(image.height, 1));
  if (!slot) return;
  slot->glyph = record;
  slot->rasterised = true;
  // A turned slot holds the glyph turned clockwise: (x, y) at (height − 1 − y, x).
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      int tx = slot->rotated ? image.height - 1 - y : x, ty = slot->rotated ? x : y;
      image_.pixels[size_t(slot->y + ty) * kSide + size_t(slot->x + tx)] =
          image.pixels[size_t(y) * image.width + x];
    }
  }
}

void BlockRasteriser::StartKeys(const TrueText_Font& font, int layer_index) {
  char size[32];
  std::snprintf(size, sizeof size, "-%f-", double(font.size));
  key_ = font.name + size;
  key_prefix_length_ = key_.size();
  layer_suffix_ = "-" + std::to_string(layer_index);
}

GreyView BlockRasteriser::Glyph(TrueText_Font& font, char16_t code, int layer_index, GlyphImageCache* cache,
                                GlyphRecord* record) {
  if (cache) {
    // The key is "<font>-<size>-<code>-<layer>"; its prefix is made once per font and layer.
    key_.resize(key_prefix_length_);
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, int(code)).ptr;
    key_.append(digits, end);
    key_ += layer_suffix_;
    GreyView view;
    if (cache->Find(key_, &view, record)) return view;
  }
  const FontLayer& layer = font.layers[size_t(layer_index)];
  *record = font.RenderGlyph(code, &rendered_, layer.outline);
  const GreyImage* result = &rendered_;
  int blur = int(layer.blur.ToPixels(font.size));
  if (blur > 0 && rendered_.width > 0) {
    BoxBlur(rendered_, blur, &blurred_, &scratch_);
    result = &blurred_;
  }
  if (cache) cache->Store(key_, *result, *record);
  return ViewOf(*result);
}

void BlockRasteriser::Rasterise(TrueText_Font& font, const LaidOutText& layout, int flags,
                                GlyphImageCache* cache, Surface& block) {
  const std::u16string& units = layout.units;
  bool several_lines = layout.lines.size() > 1;
  for (size_t layer_index = 0; layer_index < font.layers.size(); ++layer_index) {
    const FontLayer& layer = font.layers[layer_index];
    if (cache) StartKeys(font, int(layer_index));
    int blur = int(layer.blur.ToPixels(font.size));
    int margin = int(layer.x.ToPixels(font.size)) - int(font.px.clip_left + font.min_x);
    float y = float(int(layer.y.ToPixels(font.size)) - int(font.px.clip_top + font.min_y) + 1);
    for (const TextLine& line : layout.lines) {
      float pen = float(margin + 1);
      float room = layout.text_width - 2.0f * float(margin) - line.width;
      if (several_lines && (flags & kAlignCenter))
        pen += float(int(room / 2));
      else if (several_lines && (flags & kAlignRight))
        pen += float(int(room));
      for (int i = line.start; i < line.end; ++i) {
        char16_t unit = units[size_t(i)];
        if (unit != u' ' && !IsHardBreak(unit)) {
          GlyphRecord record;
          GreyView glyph = Glyph(font, unit, int(layer_index), cache, &record);
          if (glyph.width > 0)
            ComposeGlyph(block, glyph, int(std::floor(pen + layout.kernings[size_t(i)])) + record.left - blur,
                         int(y) + record.top - blur, layer);
        }
        pen += layout.advances[size_t(i)];
      }
      y += line.gap + font.line_height + font.px.line_spacing;
    }
  }
}

}  // namespace brio
