// Collision masks: the cache's sharing and reference counts, channels, remembered failures, the
// end-of-run report, and the gfx_collision_mask_ functions with their errors.
#include "scene/collision_mask.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "scene_data_fixture.h"

namespace brio::testing {
namespace {

// 8 × 4: the left half opaque black, the right half transparent red.
constexpr const char* kHalves =
    "-size 8x4 xc:'rgba(255,0,0,0)' -fill black -draw 'rectangle 0,0 3,3' -define png:color-type=6";

class CollisionMaskTest : public SceneDataTest {
 protected:
  CollisionMaskTest() { MakeImage("halves.png", kHalves); }
};

TEST_F(CollisionMaskTest, OneFileLoadedTwiceSharesOneMaskUntilBothAreReleased) {
  CollisionMaskInstance* first = CreateCollisionMaskInstance("halves", MaskChannel::kAlpha, -1, -1);
  CollisionMaskInstance* second = CreateCollisionMaskInstance("halves.png", MaskChannel::kAlpha, 1, 2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->mask, second->mask);
  EXPECT_EQ(first->mask->reference_count, 2);
  EXPECT_EQ(first->mask->name, "halves.png");
  EXPECT_EQ(first->mask->bytes_per_row, 1);
  EXPECT_EQ(first->pivot_x, 4);  // negative pivots select the centre
  EXPECT_EQ(second->pivot_y, 2);
  ReleaseCollisionMaskInstance(first);
  EXPECT_EQ(second->mask->reference_count, 1);
  EXPECT_FALSE(IsLiveCollisionMaskInstance(first));
  std::filesystem::remove(temp / "data/halves.png");  // still cached: no file needed
  CollisionMaskInstance* third = CreateCollisionMaskInstance("halves", MaskChannel::kAlpha, 0, 0);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->mask->reference_count, 2);
  ReleaseCollisionMaskInstance(second);
  ReleaseCollisionMaskInstance(third);
  EXPECT_EQ(CreateCollisionMaskInstance("halves", MaskChannel::kAlpha, 0, 0), nullptr);  // freed: reloaded
  reports.lines.clear();
  ReleaseAllCollisionMasks();
  EXPECT_EQ(reports.Log(), "");
}

TEST_F(CollisionMaskTest, UnreleasedMasksAreReportedAtTheEnd) {
  CreateCollisionMaskInstance("halves", MaskChannel::kRed, 0, 0);
  CreateCollisionMaskInstance("halves", MaskChannel::kRed, 0, 0);
  CreateCollisionMaskInstance("halves", MaskChannel::kAlpha, 0, 0);
  reports.lines.clear();
  ReleaseAllCollisionMasks();
  EXPECT_EQ(reports.lines.size(), 2u);
  EXPECT_TRUE(reports.Contains("Collision mask is not released: halves.png [ref: 2]\n")) << reports.Log();
  EXPECT_TRUE(reports.Contains("Collision mask is not released: halves.png [ref: 1]\n")) << reports.Log();
}

// The red channel is set only on the transparent right half, the alpha channel on the left.
TEST_F(CollisionMaskTest, ScriptMasksTestRedByDefaultAndTheChannelAsked) {
  RunLua(R"(
    red = gfx_collision_mask_load("halves", 0, 0)
    alpha = gfx_collision_mask_load("halves", 0, 0, "alpha")
    centred = gfx_collision_mask_load("halves")
    function row(mask) local t = {} for x = 0, 7 do t[#t + 1] = tostring(gfx_collision_mask_test(x, 0, mask, 0, 0)) end return table.concat(t, " ") end
  )");
  EXPECT_EQ(EvalLua("join(gfx_collision_mask_size(red))"), "8 4");
  EXPECT_EQ(EvalLua("row(red)"), "false false false false false false true true");
  EXPECT_EQ(EvalLua("row(alpha)"), "true true true true false false false false");
  // Without pivot arguments the pivot is the centre (4, 2): x 2 tests pixel 6.
  EXPECT_EQ(
      EvalLua(
          "join(gfx_collision_mask_test(2, 0, centred, 0, 0), gfx_collision_mask_test(0, 0, centred, 0, 0))"),
      "true false");
  // Placement: position, angle (degrees) and scale.
  EXPECT_EQ(EvalLua("gfx_collision_mask_test(11, 20, red, 5, 20)"), "true");            // pixel 6
  EXPECT_EQ(EvalLua("gfx_collision_mask_test(8, 19, alpha, 10, 20, 180)"), "true");     // pixel (2, 1)
  EXPECT_EQ(EvalLua("gfx_collision_mask_test(5, 20, alpha, 10, 20, 180)"), "false");    // pixel (5, 0)
  EXPECT_EQ(EvalLua("gfx_collision_mask_test(3, 1, alpha, 0, 0, 0, 2, 2)"), "true");    // pixel (1, 0)
  EXPECT_EQ(EvalLua("gfx_collision_mask_test(11, 0, alpha, 0, 0, 0, 2, 2)"), "false");  // pixel (5, 0)
  RunLua(
      "gfx_collision_mask_release(red) gfx_collision_mask_release(alpha) "
      "gfx_collision_mask_release(centred)");
}

TEST_F(CollisionMaskTest, ScriptErrorsForMissingFilesAndHandles) {
  struct Case {
    const char* call;
    const char* error;
  };
  const Case cases[] = {
      {"gfx_collision_mask_load('absent')", "Can't load collision mask from absent"},
      {"gfx_collision_mask_release(nil)", "gfx_collision_mask_release(NULL)"},
      {"gfx_collision_mask_release(released)", "gfx_collision_mask_release(NULL)"},
      {"gfx_collision_mask_size({})", "gfx_collision_mask_size(NULL)"},
      {"gfx_collision_mask_test(0, 0, 'x', 0, 0)", "gfx_collision_mask_test(NULL)"},
      {"gfx_collision_mask_test(0, 0, nil, 0, 0)", "gfx_collision_mask_test(NULL)"},
  };
  RunLua("released = gfx_collision_mask_load('halves') gfx_collision_mask_release(released)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    std::string result = EvalLua(std::string("select(2, pcall(function() return ") + c.call + " end))");
    EXPECT_NE(result.find(c.error), std::string::npos) << result;
  }
  // The failure is remembered: the file appearing afterwards changes nothing.
  MakeImage("absent.png", kHalves);
  EXPECT_EQ(EvalLua("pcall(gfx_collision_mask_load, 'absent')"), "false");
  EXPECT_EQ(
      EvalLua("gfx_collision_mask_test('a', nil, gfx_collision_mask_load('halves', 0, 0, 'alpha'), {}, {})"),
      "true");  // non-numbers count as 0
}

}  // namespace
}  // namespace brio::testing
