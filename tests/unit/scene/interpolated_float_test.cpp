// InterpolatedFloat: keyframe texts advanced by steps of time, against the expected
// values of the curves, keys, loops and ping-pong.
#include "scene/interpolated_float.h"

#include <gtest/gtest.h>

#include <vector>

namespace brio {
namespace {

struct InterpolationCase {
  const char* keyframes;
  std::vector<float> steps;
  float expected;
  bool still_interpolating;
};

const InterpolationCase kCases[] = {
    {"0=0 1=10", {}, 0, true},
    {"0=0 1=10", {0.5f}, 5, true},
    {"0=0 1=10", {1.0f}, 10, false},
    {"0=0 1=10", {0.75f, 0.75f}, 10, false},
    {"1=10 0=0", {0.5f}, 5, true},                         // keys are sorted by time
    {"0=5 2=5 1=0", {1.5f}, 2.5f, true},                   // inserted between
    {"0=0 cosine 1=10", {0.25f}, 1.4644661f, true},        // the key's own curve
    {"0=0 cosine 1=10 2=20", {1.25f}, 12.5f, true},        // ... for its segment only
    {"cosine 0=0 1=10 2=20", {1.25f}, 11.4644661f, true},  // the default curve for all
    {"accelerate 0=0 1=10", {0.5f}, 2.5f, true},
    {"decelerate 0=0 1=10", {0.5f}, 7.5f, true},
    {"0=0 1=100 +0.5=50", {1.25f}, 75, true},  // relative time
    {"+1=10 +1=20", {1.5f}, 15, true},         // relative from 0, then from 1
    {"loop 0=0 1=10", {1.25f}, 2.5f, true},
    {"loop cosine 0=0 1=100 +0.5=50", {1.25f}, 75, true},
    {"ping 0=0 1=10", {1.0f}, 10, true},              // turns at the end
    {"ping 0=0 1=10", {1.0f, 0.25f}, 7.5f, true},     // and comes back
    {"ping 0=0 1=10", {1.0f, 0.5f, 0.5f}, 0, false},  // stops at the start
    {"ping 0=0 1=10", {1.0f, 0.5f, 0.5f, 1.0f}, 0, false},
    {"loop ping 0=0 1=10", {1.0f, 0.5f, 0.5f, 0.25f}, 2.5f, true},  // for ever
    {"0=3", {0.5f}, 0, false},                                      // one key: stopped at 0
    {"", {0.5f}, 0, false},
    {"abc 0=0 x=1 =4 1=10", {0.5f}, 5, true},  // unreadable tokens are skipped
    {"0=0 1=10 loop", {1.5f}, 10, false},      // words after the first key are no flags
    {"0=0 0=10", {0.5f}, 10, false},           // a zero-length line
};

class InterpolationTable : public ::testing::TestWithParam<InterpolationCase> {};

TEST_P(InterpolationTable, ReachesTheExpectedValue) {
  const InterpolationCase& c = GetParam();
  InterpolatedFloat property(42);
  property.SetKeyframes(c.keyframes);
  for (float dt : c.steps) property.Advance(dt);
  EXPECT_NEAR(property.value(), c.expected, 1e-4f) << c.keyframes;
  EXPECT_EQ(property.interpolating(), c.still_interpolating) << c.keyframes;
}

INSTANTIATE_TEST_SUITE_P(KeyframeTexts, InterpolationTable, ::testing::ValuesIn(kCases));

TEST(InterpolatedFloatTest, PlainValueStopsAnAnimation) {
  InterpolatedFloat property;
  property.SetKeyframes("loop 0=0 1=10");
  property.Advance(0.5f);
  property.Set(3);
  property.Advance(0.5f);
  EXPECT_FLOAT_EQ(property.value(), 3);
  EXPECT_FALSE(property.interpolating());
  EXPECT_TRUE(property.keys().empty());
}

TEST(InterpolatedFloatTest, LoopRestartsWithoutLosingTheOverrun) {
  InterpolatedFloat property;
  property.SetKeyframes("loop 0=0 2=20");
  for (int i = 0; i < 9; ++i) property.Advance(0.5f);  // 4.5 s: 0.5 s into the third round
  EXPECT_NEAR(property.value(), 5, 1e-4f);
}

}  // namespace
}  // namespace brio
