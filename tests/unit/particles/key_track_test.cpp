// Key tracks: evaluation before, between, on and after keys, replacement of a key at the same
// time, and tracks with many keys.
#include "particles/key_track.h"

#include <gtest/gtest.h>

namespace brio {
namespace {

// Builds tracks from pairs of time and value and compares their evaluation with values worked out
// by hand. Each key gets the value, its double and its triple, so that channels mixed up or left
// out show in the results. EvaluateFirst must agree with the first channel of Evaluate.
KeyTrack Track(std::initializer_list<std::pair<int, float>> keys) {
  KeyTrack track;
  for (auto [time, value] : keys) {
    const float values[3] = {value, value * 2, value * 3};
    track.Insert(time, values);
  }
  return track;
}

TEST(KeyTrack, EvaluatesAsTheTableSays) {
  struct Case {
    const char* what;
    KeyTrack track;
    int time;
    float value;
  };
  // Values run straight between neighbouring keys: 1000 lies midway between 8 at 500 and 10 at
  // 1500, giving 9. The far apart keys differ by 4000000000, which does not fit in a 32-bit int.
  const Case cases[] = {
      {"no keys", KeyTrack(), 500, 0},
      {"between two keys", Track({{0, 0}, {2000, 10}}), 1000, 5},
      {"after the last key", Track({{0, 0}, {2000, 10}}), 3000, 10},
      {"before the first key", Track({{100, 4}, {2000, 10}}), -7, 4},
      {"on a middle key", Track({{0, 0}, {500, 8}, {2000, 10}}), 500, 8},
      {"between later keys", Track({{0, 0}, {500, 8}, {1500, 10}}), 1000, 9},
      {"one key", Track({{300, 6}}), 10, 6},
      {"keys inserted out of order", Track({{2000, 10}, {0, 0}}), 1500, 7.5f},
      {"far apart keys", Track({{-2000000000, 0}, {2000000000, 4}}), 0, 2},
  };
  for (const Case& c : cases) {
    float out[3];
    c.track.Evaluate(c.time, out);
    EXPECT_FLOAT_EQ(out[0], c.value) << c.what;
    EXPECT_FLOAT_EQ(out[1], c.value * 2) << c.what;
    EXPECT_FLOAT_EQ(out[2], c.value * 3) << c.what;
    EXPECT_FLOAT_EQ(c.track.EvaluateFirst(c.time), c.value) << c.what;
  }
}

TEST(KeyTrack, AKeyAtTheSameTimeReplacesTheEarlierOne) {
  // The third pair overwrites the second, so two keys remain.
  KeyTrack track = Track({{0, 1}, {1000, 2}, {1000, 5}});
  ASSERT_EQ(track.keys().size(), 2u);
  EXPECT_FLOAT_EQ(track.EvaluateFirst(1000), 5);
}

TEST(KeyTrack, KeepsEveryKeyOfALongTrack) {
  KeyTrack track;
  // Counting down inserts each key before all the earlier ones.
  for (int i = 39; i >= 0; --i) {
    const float values[3] = {float(i), 0, 0};
    track.Insert(i * 100, values);
  }
  ASSERT_EQ(track.keys().size(), 40u);
  // Stops at 38 because key 39 has no later neighbour to interpolate towards.
  for (int i = 0; i < 39; ++i) EXPECT_FLOAT_EQ(track.EvaluateFirst(i * 100 + 50), i + 0.5f) << i;
}

}  // namespace
}  // namespace brio
