// Rasterising a text block: for each layer and line the pen walks the units, composing each
// glyph at its kerned position; the glyph image cache spares FreeType the glyphs seen before.
#include "text/block_rasteriser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "render/surface.h"
#include "text/alignment.h"

namespace brio {
namespace {

// The outermost pixels stay clear, so that filtering never reaches a neighbouring block.
void ClearFrame(Surface& block) {
  int width = block.width(), height = block.height();
  uint32_t* pixels = block.pixels();
  std::fill_n(pixels, width, 0u);
  std::fill_n(pixels + size_t(height - 1) * size_t(width), width, 0u);
  // The first and last rows are done, so only the two end pixels of each inner row remain.
  for (int y = 1; y < height - 1; ++y)
    pixels[size_t(y) * size_t(width)] = pixels[size_t(y + 1) * size_t(width) - 1] = 0;
}

}  // namespace

GlyphImageCache::GlyphImageCache() : atlas_(kSide, kSide, 0, 0) { image_.Resize(kSide, kSide); }

// Turns font, size and layer into a small number once per layer, so that glyph lookups need not
// build strings. Size 20 on layer 0 gives the prefix "<font>-20.000000-" and the suffix "-0".
uint32_t GlyphImageCache::FamilyOf(const TrueText_Font& font, int layer_index) {
  char size[32];
  std::snprintf(size, sizeof size, "-%f-", double(font.size));
  Family family{font.name + size, std::string(1, '-').append(std::to_string(layer_index))};
  std::string name = family.key_prefix + family.key_suffix;
  if (auto found = family_numbers_.find(name); found != family_numbers_.end()) return found->second;
  if (families_.size() >= kMaxFamilies) {
    families_.clear();
    family_numbers_.clear();
    // Numbering restarts at 0, so remembered slots would otherwise answer for a different font.
    // The atlas keeps its glyphs, because its keys hold the full names. Numbers handed out earlier
    // are void from here on.
    ForgetFound();
  }
  auto number = uint32_t(families_.size());
  families_.push_back(std::move(family));
  family_numbers_.emplace(std::move(name), number);
  return number;
}

std::string GlyphImageCache::KeyOf(uint32_t family, char16_t code) const {
  const Family& names = families_[family];
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, int(code)).ptr;
  std::string key;
  key.reserve(names.key_prefix.size() + size_t(end - digits) + names.key_suffix.size());
  key.append(names.key_prefix).append(digits, end).append(names.key_suffix);
  return key;
}

AtlasSlot* GlyphImageCache::Found(uint32_t family, char16_t code) const {
  if (family < kFlatFamilies && code < kFlatCodes) {
    // Family 2 and code 65 land at 2 × 128 + 65 = 321. The table grows on demand, hence the size
    // check.
    size_t index = family * kFlatCodes + code;
    return index < found_flat_.size() ? found_flat_[index] : nullptr;
  }
  // The code fills the low 16 bits, so no two pairs of family and code share a key.
  auto found = found_.find(uint64_t(family) << 16 | code);
  return found != found_.end() ? found->second : nullptr;
}

void GlyphImageCache::Remember(uint32_t family, char16_t code, AtlasSlot* slot) {
  if (family < kFlatFamilies && code < kFlatCodes) {
    size_t index = family * kFlatCodes + code;
    // Grows to the end of this family's row, so its other ASCII codes need no further resize.
    if (found_flat_.size() <= index) found_flat_.resize((family + 1) * kFlatCodes, nullptr);
    found_flat_[index] = slot;
  } else {
    found_[uint64_t(family) << 16 | code] = slot;
  }
}

void GlyphImageCache::ForgetFound() {
  found_flat_.clear();
  found_.clear();
}

void GlyphImageCache::ForgetFoundWhenDropped() {
  // Remembered slot pointers hold only for the atlas generation in which they were found.
  if (found_generation_ == atlas_.Generation()) return;
  ForgetFound();
  found_generation_ = atlas_.Generation();
}

// Tries the remembered slots first and builds the string key only on a miss there. The view points
// into the atlas image, so it must be used before a later Store can overwrite that place.
bool GlyphImageCache::Find(uint32_t family, char16_t code, GreyView* view, GlyphRecord* record) {
  AtlasSlot* slot = Found(family, code);
  if (slot) {
    // The shortcut goes round the atlas's own lookup, so the use of the slot is reported here.
    atlas_.Touch(*slot);
  } else {
    slot = atlas_.Find(KeyOf(family, code));
    if (!slot) return false;
    Remember(family, code, slot);
  }
  *view = {image_.pixels.data() + size_t(slot->y) * kSide + slot->x, kSide, slot->width, slot->height,
           slot->rotated};
  *record = slot->glyph;
  return true;
}

void GlyphImageCache::Store(uint32_t family, char16_t code, const GreyImage& image,
                            const GlyphRecord& record) {
  atlas_.AgeSlots();
  AtlasSlot* slot = atlas_.Allocate(KeyOf(family, code), std::max(image.width, 1), std::max(image.height, 1));
  ForgetFoundWhenDropped();  // the allocation may have evicted slots (only Store and Reset drop any)
  if (!slot) return;
  // Must follow the forgetting above, which would otherwise drop this new entry as well.
  Remember(family, code, slot);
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

void GlyphImageCache::Reset() {
  atlas_.Reset();
  // The remembered pointers go with the atlas's slots; the families stay, since their names and
  // numbers remain right.
  ForgetFound();
}

// The view refers to the cache image or to this object's own buffers, so it lasts only until the
// next call. The record holds the offsets before the blur, which is why ForEachGlyph subtracts the
// blur itself.
GreyView BlockRasteriser::Glyph(TrueText_Font& font, char16_t code, int layer_index, GlyphImageCache* cache,
                                uint32_t family, GlyphRecord* record) {
  GreyView view;
  if (cache && cache->Find(family, code, &view, record)) return view;
  const FontLayer& layer = font.layers[size_t(layer_index)];
  *record = font.RenderGlyph(code, &rendered_, layer.outline);
  const GreyImage* result = &rendered_;
  int blur = int(layer.blur.ToPixels(font.size));
  if (blur > 0 && rendered_.width > 0) {
    BoxBlur(rendered_, blur, &blurred_, &scratch_);
    result = &blurred_;
  }
  if (cache) cache->Store(family, code, *result, *record);
  // Returns the fresh image rather than the cached copy, so the glyph is drawn even when Store
  // found no slot.
  return ViewOf(*result);
}

template <typename DrawGlyph>
void BlockRasteriser::ForEachGlyph(TrueText_Font& font, const LaidOutText& layout, int flags, int layer_index,
                                   GlyphImageCache* cache, DrawGlyph draw) {
  const FontLayer& layer = font.layers[size_t(layer_index)];
  uint32_t family = cache ? cache->FamilyOf(font, layer_index) : 0;
  bool several_lines = layout.lines.size() > 1;
  int blur = int(layer.blur.ToPixels(font.size));
  int margin = int(layer.x.ToPixels(font.size)) - int(font.px.clip_left + font.min_x);
  float y = float(int(layer.y.ToPixels(font.size)) - int(font.px.clip_top + font.min_y) + 1);
  for (const TextLine& line : layout.lines) {
    float pen = float(margin + 1);
    // What the line leaves free: a text width of 200, a margin of 4 and a line of 92 leave 100, so
    // centring moves the pen by 50 and right alignment by 100. A single line is not moved.
    float room = layout.text_width - 2.0f * float(margin) - line.width;
    if (several_lines && (flags & kAlignCenter))
      pen += float(int(room / 2));
    else if (several_lines && (flags & kAlignRight))
      pen += float(int(room));
    for (int i = line.start; i < line.end; ++i) {
      char16_t unit = layout.units[size_t(i)];
      // Spaces and hard breaks draw nothing but still move the pen by their advance.
      if (unit != u' ' && !IsHardBreak(unit)) {
        GlyphRecord record;
        GreyView glyph = Glyph(font, unit, layer_index, cache, family, &record);
        if (glyph.width > 0)
          draw(glyph, int(std::floor(pen + layout.kernings[size_t(i)])) + record.left - blur,
               int(y) + record.top - blur);
      }
      // The kerning shifted only the glyph's place; the pen itself moves by the advance alone.
      pen += layout.advances[size_t(i)];
    }
    // y keeps its fraction from line to line and is cut to whole pixels only for drawing, so
    // rounding errors do not add up.
    y += line.gap + font.line_height + font.px.line_spacing;
  }
}

void BlockRasteriser::Rasterise(TrueText_Font& font, const LaidOutText& layout, int flags,
                                GlyphImageCache* cache, uint32_t background, Surface& block) {
  int width = layout.block_width, height = layout.block_height;
  block.Borrow(width, height, &block_pixels_);
  if (block.empty()) return;
  size_t first_layer = 0;
  // The short path needs a zero background, because colouring the coverage writes the whole block
  // and would wipe out any other fill.
  if (background == 0 && !font.layers.empty() && DrawsInOneOpaqueColour(font.layers[0])) {
    // The common font (one layer of one colour) is composed as coverage and coloured once,
    // which also fills the block: a fraction of the memory traffic of clearing and composing RGBA.
    coverage_.Reset(width, height);
    ForEachGlyph(font, layout, flags, 0, cache,
                 [&](const GreyView& glyph, int x, int y) { coverage_.Compose(glyph, x, y); });
    coverage_.Colour(font.layers[0], block);
    // The remaining layers are composed over the first one, in their order.
    first_layer = 1;
  } else if (background == 0) {
    // The pixel buffer is reused, so the previous block's contents must be cleared before
    // composing.
    std::fill_n(block.pixels(), size_t(width) * size_t(height), 0u);
  } else {
    block.FillRect(0, 0, width, height, background);
  }
  for (size_t layer = first_layer; layer < font.layers.size(); ++layer)
    ForEachGlyph(font, layout, flags, int(layer), cache, [&](const GreyView& glyph, int x, int y) {
      ComposeGlyph(block, glyph, x, y, font.layers[layer]);
    });
  // Comes last, since glyphs and background may have reached the outermost pixels.
  ClearFrame(block);
}

}  // namespace brio
