#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "agents/hunter.h"
#include "core/random_source.h"

namespace hunters {

// One offspring: the dead hunter whose record it takes over.
struct Birth {
  int32_t child = 0;
  bool operator==(const Birth&) const = default;
};

// Gives every dead hunter the averaged power and scores of two survivors drawn
// at random; the dead stay dead until the next generation's set-up. Returns the
// births in the order of their records. Requires: at least one hunter alive.
std::vector<Birth> reproduce(std::span<Hunter> hunters, RandomSource& random);

}  // namespace hunters
