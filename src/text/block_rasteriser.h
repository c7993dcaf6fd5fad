// BlockRasteriser: draws a laid-out text block into an RGBA image layer by layer, reusing glyph
// images from the glyph image cache of large screens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "text/glyph_image.h"
#include "text/text_atlas.h"
#include "text/text_layout.h"

namespace brio {

class Surface;

// Rendered glyphs (after blur) of every font, size, code and layer, in one 512 × 512 coverage
// image placed by its own atlas under the keys "<font>-<size>-<code>-<layer>".
class GlyphImageCache {
 public:
  static constexpr int kSide = 512;
  GlyphImageCache();
  // The number of the glyphs of one font, size and layer, for Find and Store.
  uint32_t FamilyOf(const TrueText_Font& font, int layer_index);
  // The glyph of `code` in `family`, or false.
  bool Find(uint32_t family, char16_t code, GreyView* view, GlyphRecord* record);
  // Keeps a copy of `image` when a slot can be had.
  void Store(uint32_t family, char16_t code, const GreyImage& image, const GlyphRecord& record);
  void Reset();

 private:
  // Families are forgotten (and numbered anew) when there are this many: sizes that change
  // continuously (a zoom) must not grow the list without end.
  static constexpr size_t kMaxFamilies = 4096;

  // The slots found are remembered by family and code until the atlas drops any slot: the ASCII
  // codes of the first families (looked up for nearly every glyph drawn) in a flat table, the
  // others in a map.
  static constexpr uint32_t kFlatCodes = 128, kFlatFamilies = 64;

  std::string KeyOf(uint32_t family, char16_t code) const;
  AtlasSlot* Found(uint32_t family, char16_t code) const;
  void Remember(uint32_t family, char16_t code, AtlasSlot* slot);
  void ForgetFound();
  void ForgetFoundWhenDropped();

  TextAtlas atlas_;
  GreyImage image_;
  struct Family {
    std::string key_prefix, key_suffix;
  };
  std::vector<Family> families_;
  std::unordered_map<std::string, uint32_t> family_numbers_;
  std::vector<AtlasSlot*> found_flat_;  // [family × kFlatCodes + code], null where not found yet
  std::unordered_map<uint64_t, AtlasSlot*> found_;
  uint64_t found_generation_ = 0;
};

class BlockRasteriser {
 public:
  // Draws the text into `block`, made the layout's block size over `background` (0xAARRGGBB),
  // its outermost pixels left clear; `cache` may be null.
  void Rasterise(TrueText_Font& font, const LaidOutText& layout, int flags, GlyphImageCache* cache,
                 uint32_t background, Surface& block);

 private:
  // Calls draw(glyph, x, y) for every glyph of one layer at its place in the block.
  template <typename DrawGlyph>
  void ForEachGlyph(TrueText_Font& font, const LaidOutText& layout, int flags, int layer_index,
                    GlyphImageCache* cache, DrawGlyph draw);
  // The glyph of `code` for layer `layer_index`, rendered (and cached) when needed.
  GreyView Glyph(TrueText_Font& font, char16_t code, int layer_index, GlyphImageCache* cache, uint32_t family,
                 GlyphRecord* record);

  GreyImage rendered_, blurred_, scratch_;
  CoveragePlane coverage_;              // the first layer's, when it is drawn in one opaque colour
  std::vector<uint32_t> block_pixels_;  // the block's, reused from block to block
};

}  // namespace brio
