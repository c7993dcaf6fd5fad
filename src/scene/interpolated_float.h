// InterpolatedFloat: an animatable float that follows keyframes given by a keyframe text
// ("loop cosine 0=0 1=100 +0.5=50"), with per-key curves, looping and ping-pong.
#pragma once

#include <cstdint>
#include <memory>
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

// Most properties of most objects hold a plain value for ever: only a property given keyframes
// carries a time line, so that a plain one takes no more room than a float and a pointer.
class InterpolatedFloat {
 public:
  explicit InterpolatedFloat(float value = 0) : value_(value) {}

  // A plain value: every animation state is reset.
  void Set(float value);
  // Parses a keyframe text; with fewer than two keys the property stays stopped at 0.
  void SetKeyframes(std::string_view keyframes);
  void Advance(float dt) {
    if (timeline_ && !timeline_->stopped) Step(dt);
  }

  float value() const { return value_; }
  bool interpolating() const { return timeline_ && !timeline_->stopped; }
  const std::vector<InterpolationKey>& keys() const;

 private:
  struct Timeline {
    float time = 0;
    std::vector<InterpolationKey> keys;
    int segment = -1;
    bool forward = true;
    bool stopped = true;
    bool loop = false;
    bool ping = false;
    uint8_t curve = kCurveLinear;
  };

  void Step(float dt);
  static void AddKey(Timeline& line, const InterpolationKey& key);
  static int FindSegment(Timeline& line);
  void Evaluate(Timeline& line);

  float value_;
  std::unique_ptr<Timeline> timeline_;
};

}  // namespace brio
