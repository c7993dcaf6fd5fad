// InterpolatedFloat: keyframe-text parsing, advancing along the keys and the four curves.
#include "scene/interpolated_float.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace brio {
namespace {

// The curve a word names, kCurveDefault for any other word.
uint8_t CurveNamed(std::string_view word) {
  if (word == "cosine") return kCurveCosine;
  if (word == "accelerate") return kCurveAccelerate;
  if (word == "decelerate") return kCurveDecelerate;
  return kCurveDefault;
}

std::vector<std::string> SplitAtSpaces(std::string_view text) {
  std::vector<std::string> tokens;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    tokens.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

}  // namespace

void InterpolatedFloat::Reset(float value) {
  keys_.clear();
  time_ = 0;
  segment_ = -1;
  forward_ = true;
  stopped_ = true;
  loop_ = false;
  ping_ = false;
  curve_ = kCurveLinear;
  value_ = value;
}

void InterpolatedFloat::Set(float value) { Reset(value); }

void InterpolatedFloat::SetKeyframes(std::string_view keyframes) {
  Reset(0);
  std::vector<std::string> tokens = SplitAtSpaces(keyframes);
  float previous_time = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    if (keys_.empty()) {
      if (token == "loop") {
        loop_ = true;
        continue;
      }
      if (token == "ping") {
        ping_ = true;
        continue;
      }
      if (uint8_t curve = CurveNamed(token)) {
        curve_ = curve;
        continue;
      }
    }
    InterpolationKey key;
    if (std::sscanf(token.c_str(), "%f=%f", &key.time, &key.value) != 2) continue;
    if (token[0] == '+') key.time += previous_time;
    previous_time = key.time;
    if (i + 1 < tokens.size()) key.curve = CurveNamed(tokens[i + 1]);
    AddKey(key);
  }
  if (keys_.size() >= 2) {
    stopped_ = false;
    forward_ = true;
    time_ = 0;
    value_ = keys_.front().value;
  }
}

void InterpolatedFloat::AddKey(const InterpolationKey& key) {
  auto position = keys_.begin();
  while (position != keys_.end() && position->time <= key.time) ++position;
  keys_.insert(position, key);
}

void InterpolatedFloat::Advance(float dt) {
  if (stopped_) return;
  bool was_forward = forward_;
  time_ = forward_ ? time_ + dt : time_ - dt;
  const InterpolationKey& first = keys_.front();
  const InterpolationKey& last = keys_.back();
  if (time_ >= last.time) {
    value_ = last.value;
    if (ping_) {
      forward_ = false;
      return;
    }
    if (!loop_) {
      stopped_ = true;
      return;
    }
    time_ = last.time > 0 ? std::fmod(time_, last.time) : 0;  // a zero-length line stays at 0
  }
  if (time_ <= first.time) {
    value_ = first.value;
    if (!ping_) return;
    if (loop_) {
      forward_ = true;
    } else if (!was_forward) {
      stopped_ = true;
      return;
    }
  }
  Evaluate();
}

int InterpolatedFloat::FindSegment() {
  int last_start = int(keys_.size()) - 2;
  if (segment_ >= 0 && segment_ <= last_start && keys_[segment_].time <= time_ &&
      time_ <= keys_[segment_ + 1].time) {
    return segment_;
  }
  int i = 0;
  while (i < last_start && time_ > keys_[i + 1].time) ++i;
  segment_ = i;
  return i;
}

void InterpolatedFloat::Evaluate() {
  int i = FindSegment();
  const InterpolationKey& from = keys_[i];
  const InterpolationKey& to = keys_[i + 1];
  float span = to.time - from.time;
  double g = span != 0 ? float((time_ - from.time) / span) : 1.0f;
  double d = double(to.value) - from.value;
  uint8_t curve = from.curve != kCurveDefault ? from.curve : curve_;
  double value;
  switch (curve) {
    case kCurveCosine:
      value = from.value + (0.5 - std::cos(g * 3.1415927410125732) * 0.5) * d;
      break;
    case kCurveAccelerate:
      value = from.value + d * g * g;
      break;
    case kCurveDecelerate:
      value = from.value + (1 - (1 - g) * (1 - g)) * d;
      break;
    default:
      value = from.value + d * g;
      break;
  }
  value_ = float(value);
}

}  // namespace brio
