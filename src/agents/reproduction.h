#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "agents/hunter.h"
#include "core/random_source.h"

namespace hunters {

// One offspring: the dead hunter whose record it takes over, and the two
// survivors it was drawn from, in the order drawn (the same one twice when
// drawn twice).
struct Birth {
  int32_t child = 0;
  int32_t firstParent = 0;
  int32_t secondParent = 0;
  bool operator==(const Birth&) const = default;
};

// Gives every dead hunter the averaged power and scores of two survivors drawn
// at random; the dead stay dead until the next generation's set-up. Returns the
// births in the order of their records. Requires: at least one hunter alive.
std::vector<Birth> reproduce(std::span<Hunter> hunters, RandomSource& random);

}  // namespace hunters
