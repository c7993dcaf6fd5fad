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

void InterpolatedFloat::Set(float value) {
  timeline_.reset();
  value_ = value;
}

const std::vector<InterpolationKey>& InterpolatedFloat::keys() const {
  static const std::vector<InterpolationKey> kNone;
  return timeline_ ? timeline_->keys : kNone;
}

void InterpolatedFloat::SetKeyframes(std::string_view keyframes) {
  Set(0);
  auto line = std::make_unique<Timeline>();
  std::vector<std::string> tokens = SplitAtSpaces(keyframes);
  float previous_time = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    if (line->keys.empty()) {
      if (token == "loop") {
        line->loop = true;
        continue;
      }
      if (token == "ping") {
        line->ping = true;
        continue;
      }
      if (uint8_t curve = CurveNamed(token)) {
        line->curve = curve;
        continue;
      }
    }
    InterpolationKey key;
    if (std::sscanf(token.c_str(), "%f=%f", &key.time, &key.value) != 2) continue;
    if (token[0] == '+') key.time += previous_time;
    previous_time = key.time;
    if (i + 1 < tokens.size()) key.curve = CurveNamed(tokens[i + 1]);
    AddKey(*line, key);
  }
  if (line->keys.size() >= 2) {
    line->stopped = false;
    value_ = line->keys.front().value;
  }
  timeline_ = std::move(line);
}

void InterpolatedFloat::AddKey(Timeline& line, const InterpolationKey& key) {
  auto position = line.keys.begin();
  while (position != line.keys.end() && position->time <= key.time) ++position;
  line.keys.insert(position, key);
}

void InterpolatedFloat::Step(float dt) {
  Timeline& line = *timeline_;
  bool was_forward = line.forward;
  line.time = line.forward ? line.time + dt : line.time - dt;
  const InterpolationKey& first = line.keys.front();
  const InterpolationKey& last = line.keys.back();
  if (line.time >= last.time) {
    value_ = last.value;
    if (line.ping) {
      line.forward = false;
      return;
    }
    if (!line.loop) {
      line.stopped = true;
      return;
    }
    line.time = last.time > 0 ? std::fmod(line.time, last.time) : 0;  // a zero-length line stays at 0
  }
  if (line.time <= first.time) {
    value_ = first.value;
    if (!line.ping) return;
    if (line.loop) {
      line.forward = true;
    } else if (!was_forward) {
      line.stopped = true;
      return;
    }
  }
  Evaluate(line);
}

int InterpolatedFloat::FindSegment(Timeline& line) {
  const std::vector<InterpolationKey>& keys = line.keys;
  int last_start = int(keys.size()) - 2;
  if (line.segment >= 0 && line.segment <= last_start && keys[line.segment].time <= line.time &&
      line.time <= keys[line.segment + 1].time) {
    return line.segment;
  }
  int i = 0;
  while (i < last_start && line.time > keys[i + 1].time) ++i;
  line.segment = i;
  return i;
}

void InterpolatedFloat::Evaluate(Timeline& line) {
  int i = FindSegment(line);
  const InterpolationKey& from = line.keys[i];
  const InterpolationKey& to = line.keys[i + 1];
  float span = to.time - from.time;
  double g = span != 0 ? float((line.time - from.time) / span) : 1.0f;
  double d = double(to.value) - from.value;
  uint8_t curve = from.curve != kCurveDefault ? from.curve : line.curve;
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
