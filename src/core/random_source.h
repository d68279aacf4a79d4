#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace hunters {

// A run's one source of chance: a 32-bit linear congruential generator
// (multiplier 214013, increment 2531011, modulo 2^32) whose draws are bits 16
// to 30 of the state. Every random choice of a run takes the next draw of its
// source, so a seed and the user's answers fix the whole run. Each run owns its
// source and hands it to every operation that draws.
class RandomSource {
 public:
  static constexpr int32_t MAX_DRAW = 32767;

  explicit RandomSource(uint32_t seed) : state_(seed) {}

  // Returns the next number, 0 to MAX_DRAW.
  int32_t draw() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 0x7FFFu);
  }

  // Two sources are equal when they will give the same draws from now on.
  bool operator==(const RandomSource&) const = default;

 private:
  uint32_t state_;
};

// `text` as a seed: a whole decimal number from 0 to 4294967295, nothing else.
inline std::optional<uint32_t> parseSeed(std::string_view text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end ||
      value > std::numeric_limits<uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace hunters
