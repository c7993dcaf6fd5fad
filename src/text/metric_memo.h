// MetricMemo and KerningMemo: values of a font at one size (advances, kerning pairs) computed once
// and then looked up on every unit of every text, the common small keys in flat tables.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace brio {

// The value of `key` in `map`, given by `compute()` (and kept) the first time it is asked for.
template <typename Map, typename Compute>
float MemoizedIn(Map& map, typename Map::key_type key, Compute compute) {
  auto [found, added] = map.try_emplace(key, 0.0f);
  if (added) found->second = compute();
  return found->second;
}

class MetricMemo {
 public:
  // Keys below `flat_size` index the table (made on first use); the others go to the map.
  explicit MetricMemo(uint64_t flat_size) : flat_size_(flat_size) {}

  // The value of `key`, given by `compute()` the first time it is asked for.
  template <typename Compute>
  float Get(uint64_t key, Compute compute) {
    if (key < flat_size_) {
      if (flat_.empty()) flat_.assign(size_t(flat_size_), kUnknown);
      float& value = flat_[size_t(key)];
      if (std::isnan(value)) value = compute();
      return value;
    }
    return MemoizedIn(others_, key, compute);
  }

  void Clear() {
    flat_.clear();
    others_.clear();
  }

 private:
  static constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
  uint64_t flat_size_;
  std::vector<float> flat_;
  std::unordered_map<uint64_t, float> others_;
};

// Kerning pairs. Most pairs have no kerning, so for the pairs of ASCII codes two bits each (asked,
// kerned) small enough to stay in the processor's nearest cache answer nearly every lookup; the
// values of kerned ASCII pairs are kept in a flat table made when the first is found, and every
// pair of other codes in a map.
class KerningMemo {
 public:
  // The kerning of the pair, given by `compute()` the first time it is asked for.
  template <typename Compute>
  float Get(char16_t left, char16_t right, Compute compute) {
    uint32_t pair = uint32_t(left) << 16 | right;
    if (left >= kFlatSide || right >= kFlatSide) return MemoizedIn(values_, pair, compute);
    if (asked_.empty()) {
      asked_.assign(kWords, 0);
      kerned_.assign(kWords, 0);
    }
    size_t bit = size_t(left) * kFlatSide + right;
    uint64_t mask = uint64_t(1) << (bit % 64);
    uint64_t& asked = asked_[bit / 64];
    if (asked & mask) return (kerned_[bit / 64] & mask) ? kerned_values_[bit] : 0.0f;
    float value = compute();
    asked |= mask;
    if (value != 0) {
      if (kerned_values_.empty()) kerned_values_.assign(kFlatSide * kFlatSide, 0.0f);
      kerned_[bit / 64] |= mask;
      kerned_values_[bit] = value;
    }
    return value;
  }

  void Clear() {
    asked_.clear();
    kerned_.clear();
    kerned_values_.clear();
    values_.clear();
  }

 private:
  static constexpr uint32_t kFlatSide = 128;
  static constexpr size_t kWords = kFlatSide * kFlatSide / 64;
  std::vector<uint64_t> asked_, kerned_;
  std::vector<float> kerned_values_;            // [left × kFlatSide + right] of the kerned ASCII pairs
  std::unordered_map<uint32_t, float> values_;  // the pairs of other codes
};

}  // namespace brio
