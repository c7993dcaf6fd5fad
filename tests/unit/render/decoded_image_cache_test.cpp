// The decoded-image cache: pixels kept within the budget, least recently used out first, and
// served only for the same files.
#include "render/decoded_image_cache.h"

#include <gtest/gtest.h>

namespace brio::testing {
namespace {

// A width × height surface whose every pixel is `value`.
Surface Filled(int width, int height, uint32_t value) {
  Surface surface;
  surface.Create(width, height, true);
  for (int i = 0; i < width * height; ++i) surface.pixels()[i] = value;
  return surface;
}

const ImageFileIdentity kSame{{64, 1000}, {}};

TEST(DecodedImageCacheTest, ServesACopyForTheSameFilesOnly) {
  DecodedImageCache cache(1 << 20);
  cache.Keep("a.png", kSame, Filled(4, 4, 7));
  Surface out;
  ASSERT_TRUE(cache.Take("a.png", kSame, &out));
  EXPECT_EQ(out.width(), 4);
  EXPECT_EQ(out.pixels()[15], 7u);
  EXPECT_TRUE(out.has_alpha());
  out.pixels()[0] = 9;  // the copy is the caller's
  ASSERT_TRUE(cache.Take("a.png", kSame, &out));
  EXPECT_EQ(out.pixels()[0], 7u);
  EXPECT_FALSE(cache.Take("b.png", kSame, &out));
  for (ImageFileIdentity changed : {ImageFileIdentity{{65, 1000}, {}}, ImageFileIdentity{{64, 1001}, {}},
                                    ImageFileIdentity{{64, 1000}, {10, 5}}}) {
    cache.Keep("a.png", kSame, Filled(4, 4, 7));
    EXPECT_FALSE(cache.Take("a.png", changed, &out));
    EXPECT_FALSE(cache.Take("a.png", kSame, &out)) << "a stale entry is dropped";
  }
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST(DecodedImageCacheTest, TheLeastRecentlyUsedGoFirstAndTheBudgetHolds) {
  DecodedImageCache cache(3 * 64);  // three 4 × 4 surfaces
  cache.Keep("a", kSame, Filled(4, 4, 1));
  cache.Keep("b", kSame, Filled(4, 4, 2));
  cache.Keep("c", kSame, Filled(4, 4, 3));
  Surface out;
  ASSERT_TRUE(cache.Take("a", kSame, &out));  // a is now the most recent: b goes first
  cache.Keep("d", kSame, Filled(4, 4, 4));
  EXPECT_FALSE(cache.Take("b", kSame, &out));
  EXPECT_TRUE(cache.Take("a", kSame, &out));
  EXPECT_TRUE(cache.Take("c", kSame, &out));
  cache.Keep("c", kSame, Filled(4, 4, 5));  // kept anew in place of the old
  ASSERT_TRUE(cache.Take("c", kSame, &out));
  EXPECT_EQ(out.pixels()[0], 5u);
  EXPECT_EQ(cache.count(), 3u);
  EXPECT_EQ(cache.bytes(), 3u * 64);
  cache.Keep("huge", kSame, Filled(8, 8, 6));  // larger than the whole budget: not kept
  EXPECT_FALSE(cache.Take("huge", kSame, &out));
  EXPECT_EQ(cache.count(), 3u);
  cache.Keep("wide", kSame, Filled(8, 4, 6));  // two slots: the two least recent go
  EXPECT_EQ(cache.count(), 2u);
  EXPECT_TRUE(cache.Take("c", kSame, &out));
  EXPECT_TRUE(cache.Take("wide", kSame, &out));
  cache.Keep("empty", kSame, Surface());
  EXPECT_FALSE(cache.Take("empty", kSame, &out));
}

}  // namespace
}  // namespace brio::testing
