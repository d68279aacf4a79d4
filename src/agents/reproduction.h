#pragma once

#include <cstdint>
#include <span>

#include "agents/hunter.h"

// Gives every dead hunter the averaged power and scores of two survivors drawn
// at random; the dead stay dead until the next generation's set-up.
// Requires: survivorCount >= 1 and equal to the number of living hunters.
void reproduce(std::span<Hunter> hunters, int32_t hunterCount, int32_t survivorCount);
