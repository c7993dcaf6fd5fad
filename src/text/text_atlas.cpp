// TextAtlas: the maximal-rectangles free list (every maximal free rectangle is kept, so a placed
// area is cut out of each one it overlaps) and the eviction of the oldest slot.
#include "text/text_atlas.h"

#include <algorithm>
#include <climits>

#include "base/report.h"

namespace brio {
namespace {

bool Overlaps(const AtlasRect& a, const AtlasRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Contains(const AtlasRect& outer, const AtlasRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Up to four maximal remainders of `free` around `taken`, which overlaps it.
void AddRemainders(const AtlasRect& free, const AtlasRect& taken, std::vector<AtlasRect>& out) {
  if (taken.y > free.y) out.push_back({free.x, free.y, free.width, taken.y - free.y});
  if (taken.y + taken.height < free.y + free.height) {
    int top = taken.y + taken.height;
    out.push_back({free.x, top, free.width, free.y + free.height - top});
  }
  if (taken.x > free.x) out.push_back({free.x, free.y, taken.x - free.x, free.height});
  if (taken.x + taken.width < free.x + free.width) {
    int left = taken.x + taken.width;
    out.push_back({left, free.y, free.x + free.width - left, free.height});
  }
}

}  // namespace

TextAtlas::TextAtlas(int width, int height, int origin_x, int origin_y)
    : width_(width), height_(height), origin_x_(origin_x), origin_y_(origin_y) {
  ResetFreeList();
}

void TextAtlas::ResetFreeList() {
  free_.clear();
  if (width_ > 0 && height_ > 0) free_.push_back({0, 0, width_, height_});
}

AtlasSlot* TextAtlas::Find(std::string_view key) {
  auto found = slots_.find(key);
  if (found == slots_.end()) return nullptr;
  Touch(*found->second);
  return found->second.get();
}

void TextAtlas::Touch(AtlasSlot& slot) {
  // The use order runs from the oldest use to the newest: a slot already used at this age is among
  // the newest and stays where it is (a glyph slot is touched for every glyph drawn, the clock only
  // moves when a glyph is stored).
  if (slot.last_use == clock_) return;
  slot.last_use = clock_;
  use_order_.splice(use_order_.end(), use_order_, slot.in_use_order);
}

AtlasSlot* TextAtlas::Allocate(std::string_view key, int width, int height) {
  if (AtlasSlot* hit = Find(key)) return hit;
  bool fits_upright = width <= width_ && height <= height_;
  bool fits_turned = height <= width_ && width <= height_;
  if (width <= 0 || height <= 0 || (!fits_upright && !fits_turned)) return nullptr;
  Placement placement;
  while (!FindPlacement(width, height, &placement)) {
    if (slots_.empty()) {
      LogMessage("atlas_reset: %d x %d, %d : %d", width_, height_, origin_x_, origin_y_);
      ResetFreeList();
      if (!FindPlacement(width, height, &placement)) return nullptr;
      break;
    }
    EvictOldest();
  }
  TakeArea(placement.area);
  auto slot = std::make_unique<AtlasSlot>();
  slot->x = origin_x_ + placement.area.x;
  slot->y = origin_y_ + placement.area.y;
  slot->width = width;
  slot->height = height;
  slot->rotated = placement.rotated;
  slot->key = std::string(key);
  slot->area = placement.area;
  slot->last_use = clock_;
  slot->in_use_order = use_order_.insert(use_order_.end(), slot.get());
  AtlasSlot* result = slot.get();
  slots_[slot->key] = std::move(slot);
  return result;
}

bool TextAtlas::FindPlacement(int width, int height, Placement* out) const {
  // Best short side fit: the smallest leftover on the tighter side wins, then on the other side.
  int best_short = INT_MAX, best_long = INT_MAX;
  auto consider = [&](const AtlasRect& free, int w, int h, bool rotated) {
    if (w > free.width || h > free.height) return;
    int leftover_x = free.width - w, leftover_y = free.height - h;
    int short_side = std::min(leftover_x, leftover_y), long_side = std::max(leftover_x, leftover_y);
    if (short_side < best_short || (short_side == best_short && long_side < best_long)) {
      best_short = short_side;
      best_long = long_side;
      *out = {{free.x, free.y, w, h}, rotated};
    }
  };
  // A turned area costs a turn of the block's pixels, so it is taken only where nothing upright fits.
  for (const AtlasRect& free : free_) consider(free, width, height, false);
  if (best_short == INT_MAX && width != height)
    for (const AtlasRect& free : free_) consider(free, height, width, true);
  return best_short != INT_MAX;
}

void TextAtlas::TakeArea(const AtlasRect& area) {
  // The rectangles the area overlaps give way to their remainders; the others keep their order.
  remainders_.clear();
  size_t kept = 0;
  for (const AtlasRect& free : free_) {
    if (Overlaps(free, area))
      AddRemainders(free, area, remainders_);
    else
      free_[kept++] = free;
  }
  free_.resize(kept);
  AddMaximal(remainders_);
}

void TextAtlas::FreeArea(const AtlasRect& area) {
  remainders_.assign(1, area);
  AddMaximal(remainders_);
}

// Adds rectangles to the free list, keeping only maximal ones. Only the new ones need checking:
// the old ones were maximal among themselves.
void TextAtlas::AddMaximal(const std::vector<AtlasRect>& added) {
  size_t old_count = free_.size();
  for (size_t i = 0; i < added.size(); ++i) {
    const AtlasRect& candidate = added[i];
    bool contained = false;
    for (size_t j = 0; j < free_.size() && !contained; ++j) contained = Contains(free_[j], candidate);
    for (size_t j = i + 1; j < added.size() && !contained; ++j) contained = Contains(added[j], candidate);
    if (!contained) free_.push_back(candidate);
  }
  // An old rectangle inside a new one goes: it is marked empty (no free rectangle is), then the
  // list is closed up in order.
  for (size_t j = old_count; j < free_.size(); ++j)
    for (size_t i = 0; i < old_count; ++i)
      if (free_[i].width > 0 && Contains(free_[j], free_[i])) free_[i].width = 0;
  std::erase_if(free_, [](const AtlasRect& free) { return free.width == 0; });
}

void TextAtlas::EvictOldest() {
  AtlasSlot* oldest = use_order_.front();
  use_order_.pop_front();
  FreeArea(oldest->area);
  std::string key = oldest->key;  // the slot, and its key with it, goes with the erase
  slots_.erase(key);
  ++generation_;
}

void TextAtlas::ForgetKeys() {
  use_order_.clear();
  slots_.clear();
  ++generation_;
}

void TextAtlas::Reset() {
  ForgetKeys();
  ResetFreeList();
}

}  // namespace brio
