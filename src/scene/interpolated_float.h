// InterpolatedFloat: an animatable float that follows keyframes given by a keyframe text
// ("loop cosine 0=0 1=100 +0.5=50"), with per-key curves, looping and ping-pong.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brio {

enum InterpolationCurve : uint8_t {
  kCurveDefault = 0,  // on a key: use the property's curve
  kCurveLinear = 1,
  kCurveCosine = 2,
  kCurveAccelerate = 3,
  kCurveDecelerate = 4,
};

struct InterpolationKey {
  float time = 0;
  float value = 0;
  uint8_t curve = kCurveDefault;
};

class InterpolatedFloat {
 public:
  explicit InterpolatedFloat(float value = 0) : value_(value) {}

  // A plain value: every animation state is reset.
  void Set(float value);
  // Parses a keyframe text; with fewer than two keys the property stays stopped at 0.
  void SetKeyframes(std::string_view keyframes);
  void Advance(float dt);

  float value() const { return value_; }
  bool interpolating() const { return !stopped_; }
  const std::vector<InterpolationKey>& keys() const { return keys_; }

 private:
  void Reset(float value);
  void AddKey(const InterpolationKey& key);
  int FindSegment();
  void Evaluate();

  float value_;
  float time_ = 0;
  std::vector<InterpolationKey> keys_;
  int segment_ = -1;
  bool forward_ = true;
  bool stopped_ = true;
  bool loop_ = false;
  bool ping_ = false;
  uint8_t curve_ = kCurveLinear;
};

}  // namespace brio
