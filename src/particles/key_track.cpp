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

// Where `time` falls: on a key's own values (`next` null), or `f` of the way from `key` to `next`.
// Before the first key and after the last the track holds that key's values.
KeyTrack::Position KeyTrack::Locate(int time) const {
  const TrackKey* first = keys_.data();
  const TrackKey* last = first + keys_.size() - 1;
  if (time <= first->time || first == last) return {first, nullptr, 0};
  if (time >= last->time) return {last, nullptr, 0};
  // The first key not before `time` lies after the first and at the latest on the last.
  const TrackKey* key =
      std::lower_bound(first + 1, last, time, [](const TrackKey& k, int t) { return k.time < t; });
  if (key->time == time) return {key, nullptr, 0};
  const TrackKey* before = key - 1;
  // Subtracted in 64 bits, so that times far apart cannot overflow.
  float f = float(int64_t(time) - before->time) / float(int64_t(key->time) - before->time);
  return {before, key, f};
}

void KeyTrack::Evaluate(int time, float out[3]) const {
  if (keys_.empty()) {
    std::fill(out, out + 3, 0.0f);
    return;
  }
  Position at = Locate(time);
  for (int i = 0; i < 3; ++i) out[i] = at.Value(i);
}

float KeyTrack::EvaluateFirst(int time) const { return keys_.empty() ? 0.0f : Locate(time).Value(0); }

}  // namespace brio
