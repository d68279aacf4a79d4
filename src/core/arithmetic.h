#pragma once

#include <cstdint>
#include <limits>

namespace hunters {

// Food and scores are signed 32-bit values that are never clamped by design,
// but large answers (a food value of two billion, say) can push them past the
// 32-bit limits. Every stored value is therefore the exact result, worked out
// in 64 bits, saturated to the int32_t range; in every normal range this is
// plain arithmetic.

constexpr int32_t saturate(int64_t value) {
  constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t highest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value < lowest ? lowest : (value > highest ? highest : value));
}

// value + delta, saturated.
constexpr int32_t addSaturated(int32_t value, int64_t delta) {
  return saturate(static_cast<int64_t>(value) + delta);
}

// The mean of two values, truncated toward zero, as offspring inherit it.
constexpr int32_t truncatedMean(int32_t a, int32_t b) {
  return static_cast<int32_t>((static_cast<int64_t>(a) + b) / 2);
}

}  // namespace hunters
