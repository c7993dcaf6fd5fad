// The image database line reader (fields, trimming, defaults, short lines, huge numbers) and the
// name hash.
#include <gtest/gtest.h>

#include "render/image_database.h"
#include "test_support.h"

namespace brio {
namespace {

// Feeds literal strings to HashName and ParseImageDatabase and checks the values that come back,
// without touching any file. The hash starts at 5381 and computes hash * 33 + byte in unsigned
// arithmetic.
TEST(ImageDatabaseTest, HashIsDjb2OverSignedBytes) {
  EXPECT_EQ(HashName(""), 5381u);
  EXPECT_EQ(HashName("a"), 5381u * 33 + 'a');
  EXPECT_EQ(HashName("\xff"), 5381u * 33 - 1);  // 0xFF counts as −1
}

TEST(ImageDatabaseTest, LinesGiveTrimmedNamesRectanglesAndScales) {
  std::vector<ImageDatabaseEntry> entries = ParseImageDatabase(
      " hero \t, gfx/atlas ,10,20,30,40,0.5,2\r\nicon,gfx/atlas,1,2,3,4,1.5\n\n   \n", "db/one");
  // The blank line and the one holding only spaces give neither an entry nor a shift in the fields
  // of the others.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].image_name, "hero");
  EXPECT_EQ(entries[0].texture_name, "gfx/atlas");
  EXPECT_EQ(entries[0].left, 10);
  EXPECT_EQ(entries[0].top, 20);
  // The fifth and sixth fields are width and height: 10 + 30 = 40, and below 20 + 40 = 60.
  EXPECT_EQ(entries[0].right, 40);
  EXPECT_EQ(entries[0].bottom, 60);
  EXPECT_FLOAT_EQ(entries[0].source_file_scale, 0.5f);
  EXPECT_FLOAT_EQ(entries[0].size_factor, 2.0f);
  EXPECT_FLOAT_EQ(entries[1].size_factor, 1.0f);  // no eighth field
}

TEST(ImageDatabaseTest, ShortLinesAreSkippedWithAWarningAndHugeNumbersSaturate) {
  testing::CapturedReports reports;
  std::vector<ImageDatabaseEntry> entries =
      ParseImageDatabase("broken,line,1\nbig,t,2147483647,0,2147483647,99999999999,1\n", "db/two");
  ASSERT_EQ(entries.size(), 1u);
  // Left and width are both 2147483647, so their sum is capped instead of wrapping to a negative
  // edge.
  EXPECT_EQ(entries[0].right, 2147483647);
  EXPECT_EQ(entries[0].bottom, 2147483647);
  EXPECT_TRUE(reports.Contains("Image database db/two line 1: expected 7 or 8 fields, found 3"));
}

}  // namespace
}  // namespace brio
