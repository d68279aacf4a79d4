#pragma once

#include <cstdint>

// The run's one source of chance: a 32-bit linear congruential generator
// (multiplier 214013, increment 2531011, modulo 2^32) whose draws are bits 16
// to 30 of the state. Every random choice of a run takes the next draw of this
// one sequence, so a seed and the user's answers fix the whole run.
class RandomSource {
 public:
  static constexpr int32_t MAX_DRAW = 32767;

  explicit RandomSource(uint32_t seed = 1) : state_(seed) {}

  void seed(uint32_t seed) { state_ = seed; }

  // Returns the next number, 0 to MAX_DRAW.
  int32_t draw() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 0x7FFFu);
  }

 private:
  uint32_t state_;
};

// The process-wide source that every operation of the simulation draws from.
// The program seeds it once from the clock; tests seed it with fixed values.
RandomSource& randomSource();

// Shorthand for randomSource().draw().
inline int32_t drawRandom() { return randomSource().draw(); }
