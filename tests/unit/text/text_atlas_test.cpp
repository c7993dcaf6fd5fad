// TextAtlas: the invariants of the maximal-rectangles allocator over random request sequences
// (no two live slots overlap, every slot lies inside, the oldest goes first), reset and limits.
#include "text/text_atlas.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace brio {
namespace {

// Checks where TextAtlas places its slots and which ones it gives up, over random and hand-picked
// requests. Overlap takes rectangles as half-open, so areas that merely share an edge do not
// overlap. ExpectConsistent gathers the live slots through Slots and tests them against the
// bounds, each other and the free rectangles. The eviction tests call AgeSlots between requests,
// so that slots differ in age and the order of eviction can be told.
bool Overlap(const AtlasRect& a, const AtlasRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The pointers refer to the atlas's own slots, so use them before the next call that changes the
// atlas.
std::vector<const AtlasSlot*> Slots(const TextAtlas& atlas) {
  std::vector<const AtlasSlot*> slots;
  atlas.ForEachSlot([&](const AtlasSlot& slot) { slots.push_back(&slot); });
  return slots;
}

void ExpectConsistent(const TextAtlas& atlas) {
  std::vector<const AtlasSlot*> slots = Slots(atlas);
  for (size_t i = 0; i < slots.size(); ++i) {
    const AtlasRect& a = slots[i]->area;
    ASSERT_GE(a.x, 0);
    ASSERT_GE(a.y, 0);
    ASSERT_LE(a.x + a.width, atlas.width());
    ASSERT_LE(a.y + a.height, atlas.height());
    // A turned slot keeps the requested width and height while its area has them swapped: a 10 ×
    // 60 request that was turned has an area 60 wide.
    int w = slots[i]->rotated ? slots[i]->height : slots[i]->width;
    ASSERT_EQ(a.width, w);
    for (size_t j = i + 1; j < slots.size(); ++j) ASSERT_FALSE(Overlap(a, slots[j]->area)) << i << " " << j;
    for (const AtlasRect& free : atlas.FreeRects())
      ASSERT_FALSE(Overlap(a, free)) << "a free rectangle overlaps";
  }
}

TEST(TextAtlasTest, RandomRequestsNeverOverlapAndEvictTheOldestFirst) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    std::mt19937 random(seed);
    TextAtlas atlas(256, 256, 0, 0);
    std::uniform_int_distribution<int> side(1, 120), key(0, 400);
    for (int step = 0; step < 600; ++step) {
      // Ageing comes before the request, so the slot just allocated is the one expected at age 0.
      atlas.AgeSlots();
      std::string name = "k" + std::to_string(key(random));
      int w = side(random), h = side(random);
      std::map<std::string, uint64_t> ages_before;
      // Ages are copied by key before Allocate, because an evicted slot can't be asked for its age
      // afterwards.
      atlas.ForEachSlot([&](const AtlasSlot& slot) { ages_before[slot.key] = atlas.AgeOf(slot); });
      bool existed = ages_before.count(name) > 0;
      AtlasSlot* slot = atlas.Allocate(name, w, h);
      ASSERT_NE(slot, nullptr) << "every request fits an empty 256 × 256 atlas";
      EXPECT_EQ(atlas.AgeOf(*slot), 0u);
      // A name already held is left out: its age in the snapshot is out of date once the request
      // has renewed it.
      if (!existed) {
        // Whatever was evicted was at least as old as every slot that stayed.
        std::set<std::string> after;
        atlas.ForEachSlot([&](const AtlasSlot& kept) { after.insert(kept.key); });
        // The starting values stand for "nothing evicted" and "nothing kept". With evicted ages 9
        // and 7 and kept ages 5 and 2, the check is 7 >= 5.
        uint64_t youngest_evicted = UINT64_MAX, oldest_kept = 0;
        for (const auto& [held, age] : ages_before) {
          if (after.count(held)) {
            oldest_kept = std::max(oldest_kept, age);
          } else {
            youngest_evicted = std::min(youngest_evicted, age);
          }
        }
        if (youngest_evicted != UINT64_MAX) {
          EXPECT_GE(youngest_evicted, oldest_kept) << "seed " << seed;
        }
      }
      ExpectConsistent(atlas);
    }
  }
}

TEST(TextAtlasTest, TurnsAreaWhenOnlyTheTurnedShapeFits) {
  TextAtlas atlas(64, 16, 8, 4);
  // Upright, 60 rows exceed the 16 available; turned, 60 × 10 fits into 64 × 16.
  AtlasSlot* slot = atlas.Allocate("tall", 10, 60);
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->rotated);
  EXPECT_EQ(slot->area.width, 60);
  EXPECT_EQ(slot->area.height, 10);
  // The area is relative to the atlas, while x and y include its origin (8, 4).
  EXPECT_EQ(slot->x, 8 + slot->area.x);
  EXPECT_EQ(slot->y, 4 + slot->area.y);
}

TEST(TextAtlasTest, RefusesWhatCannotFitAndEmptySizes) {
  TextAtlas atlas(32, 32, 0, 0);
  // Turning doesn't help here: 1 × 33 is too tall for 32 rows.
  EXPECT_EQ(atlas.Allocate("wide", 33, 1), nullptr);
  EXPECT_EQ(atlas.Allocate("zero", 0, 5), nullptr);
  EXPECT_EQ(atlas.Allocate("negative", 5, -1), nullptr);
  TextAtlas flat(32, 0, 0, 32);  // the tooltip atlas: never chosen
  EXPECT_EQ(flat.Allocate("any", 1, 1), nullptr);
}

TEST(TextAtlasTest, ForgottenKeysKeepTheirAreasUntilAnAllocationFailsThenTheAtlasResets) {
  TextAtlas atlas(32, 32, 0, 0);
  ASSERT_NE(atlas.Allocate("a", 32, 20), nullptr);
  atlas.ForgetKeys();
  EXPECT_EQ(atlas.Find("a"), nullptr);
  // The forgotten area holds rows 0 to 19, so these 12 rows exactly fill the rest.
  AtlasSlot* small = atlas.Allocate("b", 32, 12);
  ASSERT_NE(small, nullptr);
  EXPECT_GE(small->area.y, 20) << "the forgotten area is still taken";
  atlas.ForgetKeys();
  AtlasSlot* big = atlas.Allocate("c", 32, 32);
  ASSERT_NE(big, nullptr) << "with no key left the free list starts again";
  EXPECT_EQ(big->area.y, 0);
  atlas.Reset();
  EXPECT_EQ(atlas.SlotCount(), 0u);
  ASSERT_EQ(atlas.FreeRects().size(), 1u);
}

TEST(TextAtlasTest, AHitResetsTheAgeSoTheOtherSlotIsEvicted) {
  TextAtlas atlas(32, 32, 0, 0);
  atlas.Allocate("first", 32, 16);
  atlas.AgeSlots();
  atlas.Allocate("second", 32, 16);
  atlas.AgeSlots();
  // Find renews "first" to age 0. After the next ageing it is 1 and "second" is 2, so "third",
  // which needs half the atlas, pushes out "second".
  atlas.Find("first");
  atlas.AgeSlots();
  ASSERT_NE(atlas.Allocate("third", 32, 16), nullptr);
  EXPECT_NE(atlas.Find("first"), nullptr);
  EXPECT_EQ(atlas.Find("second"), nullptr);
}

}  // namespace
}  // namespace brio
