// KeyTrack: keyframes of up to three values over a time in milliseconds, looked up by binary
// search and interpolated linearly between neighbouring keys.
#pragma once

#include <cstddef>
#include <vector>

namespace brio {

struct TrackKey {
  int time = 0;  // milliseconds
  float values[3] = {0, 0, 0};
};

class KeyTrack {
 public:
  // Adds a key, or replaces the values of the key that has this time. A track takes any number
  // of keys; they are inserted at load time only.
  void Insert(int time, const float values[3]);
  // The values at `time`: the first key's before it, the last key's after it, zeros without keys.
  void Evaluate(int time, float out[3]) const;
  // Value 0 alone, for the tracks of one value.
  float EvaluateFirst(int time) const;

  bool empty() const { return keys_.empty(); }
  // Whether the values change over time: a track of one key (or none) is constant.
  bool varies() const { return keys_.size() > 1; }
  const std::vector<TrackKey>& keys() const { return keys_; }
  void Clear() { keys_.clear(); }

 private:
  // Where a time falls on the track: a key, or `f` of the way from `key` to `next`.
  struct Position {
    const TrackKey* key;
    const TrackKey* next;
    float f;
    float Value(int i) const {
      return next ? key->values[i] + (next->values[i] - key->values[i]) * f : key->values[i];
    }
  };

  // The index of the first key whose time is not before `time`.
  size_t LowerBound(int time) const;
  Position Locate(int time) const;  // the track has keys

  std::vector<TrackKey> keys_;
};

}  // namespace brio
