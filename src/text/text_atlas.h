// TextAtlas: a rectangle allocator over part of a texture for text blocks and glyph images, by
// the maximal-rectangles method (best short side fit, 90-degree turns), evicting the oldest slot.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brio {

struct AtlasRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where a glyph image goes relative to the pen and the top of the line, and how far it moves the pen.
struct GlyphRecord {
  int width = 0, height = 0;
  int left = 0, top = 0;
  float advance = 0;
  float kerning = 0;  // pixels to add before this glyph, from the one before it
};

struct AtlasSlot {
  int x = 0, y = 0;           // in the texture
  int width = 0, height = 0;  // as asked for (before any turn)
  bool rotated = false;       // the area is taken turned by 90 degrees
  std::string key;
  AtlasRect area;  // inside the atlas
  bool rasterised = false;
  GlyphRecord glyph;                      // glyph slots only
  float text_width = 0, text_height = 0;  // block slots: the layout's text size
  uint64_t last_use = 0;
  std::list<AtlasSlot*>::iterator in_use_order;  // the slot's place in the atlas's use order
};

class TextAtlas {
 public:
  TextAtlas(int width, int height, int origin_x, int origin_y);

  int width() const { return width_; }
  int height() const { return height_; }

  // Every slot ages by one request.
  void AgeSlots() { ++clock_; }
  // Requests since the slot was last used.
  uint64_t AgeOf(const AtlasSlot& slot) const { return clock_ - slot.last_use; }

  // The slot of `key` (its age back to 0), or null.
  AtlasSlot* Find(std::string_view key);
  // The slot's age back to 0 (as a Find of its key would).
  void Touch(AtlasSlot& slot);
  // Changes whenever slots are dropped (evicted, forgotten, reset): a pointer to a slot stays
  // valid while it stays the same.
  uint64_t Generation() const { return generation_; }
  // The slot of `key`, found or newly placed (not rasterised); null when the size cannot be had
  // even in an empty atlas. Old slots are evicted, oldest first, to make room.
  AtlasSlot* Allocate(std::string_view key, int width, int height);

  // Forgets every key; the areas stay taken until an allocation fails with no key left.
  void ForgetKeys();
  // Forgets every key and frees the whole area.
  void Reset();

  size_t SlotCount() const { return slots_.size(); }
  const std::vector<AtlasRect>& FreeRects() const { return free_; }
  template <typename Visit>
  void ForEachSlot(Visit visit) const {
    for (const auto& [key, slot] : slots_) visit(*slot);
  }

 private:
  struct Placement {
    AtlasRect area;
    bool rotated = false;
  };

  bool FindPlacement(int width, int height, Placement* out) const;
  void TakeArea(const AtlasRect& area);
  void FreeArea(const AtlasRect& area);
  void AddMaximal(const std::vector<AtlasRect>& added);
  void EvictOldest();
  void ResetFreeList();

  // Keys are looked up as views (a glyph key is made per glyph drawn) without copying them.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  int width_, height_, origin_x_, origin_y_;
  std::vector<AtlasRect> free_;
  std::vector<AtlasRect> remainders_;  // of the rectangles an area is taken from (kept for reuse)
  std::unordered_map<std::string, std::unique_ptr<AtlasSlot>, KeyHash, std::equal_to<>> slots_;
  std::list<AtlasSlot*> use_order_;  // least recently used first
  uint64_t clock_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace brio
