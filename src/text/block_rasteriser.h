// BlockRasteriser: draws a laid-out text block into an RGBA image layer by layer, reusing glyph
// images from the glyph image cache of large screens.
#pragma once

#include <memory>
#include <string>

#include "text/glyph_image.h"
#include "text/text_atlas.h"
#include "text/text_layout.h"

namespace brio {

class Surface;

// Rendered glyphs (after blur) of every font, size, code and layer, in one 512 × 512 coverage
// image placed by its own atlas.
class GlyphImageCache {
 public:
  static constexpr int kSide = 512;
  GlyphImageCache();
  // The glyph of `key`, or false.
  bool Find(const std::string& key, GreyView* view, GlyphRecord* record);
  // Keeps a copy of `image` under `key` when a slot can be had.
  void Store(const std::string& key, const GreyImage& image, const GlyphRecord& record);
  void Reset() { atlas_.Reset(); }

 private:
  TextAtlas atlas_;
  GreyImage image_;
};

class BlockRasteriser {
 public:
  // Fills `block` (the block's size, cleared) with the text; `cache` may be null.
  void Rasterise(TrueText_Font& font, const LaidOutText& layout, int flags, GlyphImageCache* cache,
                 Surface& block);

 private:
  // The glyph of `code` for layer `layer_index`, rendered (and cached) when needed.
  GreyView Glyph(TrueText_Font& font, char16_t code, int layer_index, GlyphImageCache* cache,
                 GlyphRecord* record);

  // Begins the glyph keys of one font and layer.
  void StartKeys(const TrueText_Font& font, int layer_index);

  GreyImage rendered_, blurred_, scratch_;
  std::string key_;
  size_t key_prefix_length_ = 0;
  std::string layer_suffix_;
};

}  // namespace brio
