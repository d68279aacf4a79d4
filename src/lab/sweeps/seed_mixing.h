#pragma once

#include <cstdint>

namespace hunters {

// The seed of run `run` of a sweep seeded with `sweepSeed`: the low 32 bits of
// SplitMix64 applied to the 64-bit number sweepSeed × 2^32 + run, that is
//
//   z = sweepSeed * 2^32 + run + 0x9E3779B97F4A7C15        (all modulo 2^64)
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9
//   z = (z ^ (z >> 27)) * 0x94D049BB133111EB
//   seed = (z ^ (z >> 31)) mod 2^32
//
// Not sweepSeed + run: the generator's first draws come from the high bits of
// its state, and seeds that differ by one give nearly the same first draws, so
// neighbouring runs would start from almost the same world.
constexpr uint32_t mixRunSeed(uint32_t sweepSeed, uint32_t run) {
  uint64_t z = (uint64_t{sweepSeed} << 32 | run) + 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return static_cast<uint32_t>(z ^ (z >> 31));
}

}  // namespace hunters
