// The shortcuts of rasterising a block, against the straightforward way: a coverage plane gives
// exactly the pixels of composing each glyph, the metric memos answer what they computed, and the
// glyph image cache finds what it stored however often its atlas has evicted slots.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "render/surface.h"
#include "text/block_rasteriser.h"
#include "text/debug_font.h"
#include "text/glyph_image.h"
#include "text/metric_memo.h"

namespace brio {
namespace {

// A glyph image of random coverage: ink with soft edges (0 and 255 among the values), around an
// empty margin as FreeType's bitmaps have.
struct RandomGlyph {
  int width, height;
  std::vector<uint8_t> upright;  // width × height, rows top first
  std::vector<uint8_t> turned;   // the same turned clockwise, as a turned atlas slot holds it

  RandomGlyph(std::mt19937& random, int max_side) {
    std::uniform_int_distribution<int> side(1, max_side), level(0, 5);
    width = side(random);
    height = side(random);
    upright.resize(size_t(width) * height);
    for (uint8_t& pixel : upright) {
      int choice = level(random);
      pixel = choice <= 1 ? 0 : choice == 2 ? 255 : uint8_t(random() % 256);
    }
    turned.resize(upright.size());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        turned[size_t(x) * height + (height - 1 - y)] = upright[size_t(y) * width + x];
  }
  GreyView View(bool turn) const {
    return turn ? GreyView{turned.data(), height, width, height, true}
                : GreyView{upright.data(), width, width, height, false};
  }
};

TEST(CoveragePlaneTest, GivesExactlyThePixelsOfComposingEachGlyphOverAClearBlock) {
  FontLayer white, coloured;
  coloured.colour_mode = 1;
  coloured.colour1 = 0xFF3080FF;
  CoveragePlane plane;  // one plane for every block, as the rasteriser keeps it
  std::mt19937 random(7);
  for (int block_number = 0; block_number < 60; ++block_number) {
    const FontLayer& layer = block_number % 2 ? coloured : white;
    int width = 1 + int(random() % 90), height = 1 + int(random() % 40);
    Surface expected, composed;
    expected.Create(width, height, true);
    composed.Create(width, height, true);
    composed.FillRect(0, 0, width, height, 0xDEADBEEF);  // every pixel must be written
    plane.Reset(width, height);
    // Mostly left to right with overlapping neighbours, as a line is; now and then anywhere,
    // partly outside, or turned.
    int pen = -5;
    for (int i = 0; i < 25; ++i) {
      RandomGlyph glyph(random, 14);
      bool anywhere = random() % 5 == 0, turn = random() % 4 == 0;
      int x = anywhere ? int(random() % 110) - 10 : pen, y = int(random() % (height + 10)) - 8;
      pen += glyph.width - int(random() % 4);
      ComposeGlyph(expected, glyph.View(turn), x, y, layer);
      plane.Compose(glyph.View(turn), x, y);
    }
    plane.Colour(layer, composed);
    ASSERT_EQ(std::memcmp(expected.bytes(), composed.bytes(), size_t(width) * height * 4), 0)
        << "block " << block_number << " (" << width << " x " << height << ")";
  }
}

TEST(MetricMemoTest, EachKeyIsComputedOnceAndItsValueKept) {
  // Kerning: ASCII pairs with and without kerning, pairs with other codes, in both tables.
  const char16_t pairs[][2] = {{u'A', u'V'}, {u'T', u'o'},  {u'a', u'b'}, {u'x', u'x'},
                               {u'é', u'V'}, {u'A', u'吾'}, {0x7F, 0x7F}, {0x80, 0}};
  auto kerning_of = [](char16_t left, char16_t right) {
    return (left + right) % 3 == 0 ? 0.0f : float(left % 7) - float(right % 5) - 0.25f;
  };
  KerningMemo kernings;
  MetricMemo advances(256);
  int computed = 0;
  for (int pass = 0; pass < 3; ++pass) {
    for (const auto& pair : pairs) {
      EXPECT_EQ(kernings.Get(pair[0], pair[1],
                             [&] {
                               ++computed;
                               return kerning_of(pair[0], pair[1]);
                             }),
                kerning_of(pair[0], pair[1]));
      EXPECT_EQ(advances.Get(pair[0], [&] { return float(pair[0]) / 2; }), float(pair[0]) / 2);
    }
    if (pass == 1) {
      EXPECT_EQ(computed, 8) << "the second pass computes nothing";
      kernings.Clear();  // a new size: every pair again
    }
  }
  EXPECT_EQ(computed, 16);
}

TEST(GlyphImageCacheTest, FindsWhatItStoredWhileItsAtlasEvictsSlots) {
  TrueText_DebugFont font;
  font.size = 18;
  GlyphImageCache cache;
  uint32_t first = cache.FamilyOf(font, 0), second = cache.FamilyOf(font, 1);
  EXPECT_NE(first, second);
  EXPECT_EQ(cache.FamilyOf(font, 0), first);
  // Glyphs of 70 × 50 (some placed turned), each filled with a level of its own: the 512 × 512
  // image holds about 70, so storing 400 evicts most of them along the way.
  auto level_of = [](uint32_t family, char16_t code) { return uint8_t(1 + (code * 7 + family * 3) % 254); };
  std::vector<char16_t> stored;
  for (char16_t code = 0; code < 200; ++code) {
    for (uint32_t family : {first, second}) {
      GreyImage image;
      image.Resize(70, 50);
      std::fill(image.pixels.begin(), image.pixels.end(), level_of(family, code));
      image.pixels[1] = 0;  // so that a turned copy read the wrong way round shows
      cache.Store(family, code, image, {.width = 70, .height = 50, .left = code, .top = int(family)});
      // Every glyph stored before: long evicted, or still there with its own pixels.
      for (char16_t earlier = 0; earlier <= code; ++earlier) {
        GreyView view;
        GlyphRecord record;
        if (!cache.Find(family, earlier, &view, &record)) continue;
        ASSERT_EQ(record.left, earlier);
        ASSERT_EQ(record.top, int(family));
        ASSERT_EQ(view.width, 70);
        ASSERT_EQ(view.height, 50);
        ASSERT_EQ(view.At(1, 0), 0);
        ASSERT_EQ(view.At(69, 49), level_of(family, earlier)) << "code " << int(earlier);
      }
      GreyView view;
      GlyphRecord record;
      ASSERT_TRUE(cache.Find(family, code, &view, &record)) << "the glyph just stored";
    }
  }
}

}  // namespace
}  // namespace brio
