// KeyTrack: ordered insertion with replacement of equal times, and evaluation by binary search
// with linear interpolation.
#include "particles/key_track.h"

#include <algorithm>

namespace brio {

size_t KeyTrack::LowerBound(int time) const {
  auto found = std::lower_bound(keys_.begin(), keys_.end(), time,
                                [](const TrackKey& key, int t) { return key.time < t; });
  return size_t(found - keys_.begin());
}

void KeyTrack::Insert(int time, const float values[3]) {
  size_t at = LowerBound(time);
  if (at == keys_.size() || keys_[at].time != time) keys_.insert(keys_.begin() + at, TrackKey{time, {}});
  std::copy(values, values + 3, keys_[at].values);
}

void KeyTrack::Evaluate(int time, float out[3]) const {
  if (keys_.empty()) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  if (time <= keys_.front().time || keys_.size() == 1) {
    std::copy(keys_.front().values, keys_.front().values + 3, out);
    return;
  }
  if (time >= keys_.back().time) {
    std::copy(keys_.back().values, keys_.back().values + 3, out);
    return;
  }
  size_t at = LowerBound(time);
  const TrackKey& after = keys_[at];
  if (after.time == time) {
    std::copy(after.values, after.values + 3, out);
    return;
  }
  const TrackKey& before = keys_[at - 1];
  // In double, so that times far apart cannot overflow the subtraction.
  float f = float((double(time) - before.time) / (double(after.time) - before.time));
  for (int i = 0; i < 3; ++i) out[i] = before.values[i] + (after.values[i] - before.values[i]) * f;
}

float KeyTrack::EvaluateFirst(int time) const {
  if (keys_.size() == 1) return keys_.front().values[0];
  float values[3];
  Evaluate(time, values);
  return values[0];
}

}  // namespace brio
