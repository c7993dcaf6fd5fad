// KeyTrack: ordered insertion with replacement of equal times, and evaluation by binary search
// with linear interpolation.
#include "particles/key_track.h"

#include <algorithm>
#include <cstdint>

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

// The first `count` values at `time`: a key's own values, or those interpolated between its
// neighbours.
void KeyTrack::EvaluateInto(int time, float* out, int count) const {
  const TrackKey* key = nullptr;
  if (keys_.empty()) {
    std::fill(out, out + count, 0.0f);
    return;
  }
  if (time <= keys_.front().time || keys_.size() == 1) {
    key = &keys_.front();
  } else if (time >= keys_.back().time) {
    key = &keys_.back();
  } else {
    size_t at = LowerBound(time);
    key = &keys_[at];
    if (key->time != time) {
      const TrackKey& before = keys_[at - 1];
      // Subtracted in 64 bits, so that times far apart cannot overflow.
      float f = float(int64_t(time) - before.time) / float(int64_t(key->time) - before.time);
      for (int i = 0; i < count; ++i) out[i] = before.values[i] + (key->values[i] - before.values[i]) * f;
      return;
    }
  }
  std::copy(key->values, key->values + count, out);
}

void KeyTrack::Evaluate(int time, float out[3]) const { EvaluateInto(time, out, 3); }

float KeyTrack::EvaluateFirst(int time) const {
  float value;
  EvaluateInto(time, &value, 1);
  return value;
}

}  // namespace brio
