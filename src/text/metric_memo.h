// MetricMemo: values of a font at one size (advances, kerning pairs) computed once and then looked
// up on every unit of every text, the common small keys in a flat table and the others in a map.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace brio {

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
    auto [found, added] = others_.try_emplace(key, 0.0f);
    if (added) found->second = compute();
    return found->second;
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

}  // namespace brio
