#pragma once

#include <cstdint>

#include "core/grid.h"

namespace hunters {

constexpr int32_t MAX_WORLD_WIDTH = 75;
constexpr int32_t MAX_WORLD_HEIGHT = 22;

// The sixteen answers of the start-up dialogue, in prompt order; read-only once entered.
struct RunParameters {
  int32_t worldWidth = 0;
  int32_t worldHeight = 0;
  int32_t hunterCount = 0;
  int32_t foodCellCount = 0;
  int32_t foodValue = 0;
  int32_t startFood = 0;
  int32_t consumption = 0;
  int32_t attackCost = 0;
  int32_t attackOffset = 0;
  int32_t shareOffset = 0;
  int32_t hoardOffset = 0;
  int32_t visionRange = 0;
  int32_t maxPower = 0;
  int32_t generationCount = 0;
  int32_t roundCount = 0;
  int32_t sleepDelay = 0;

  constexpr WorldShape shape() const { return {worldWidth, worldHeight}; }
  constexpr int32_t squareCount() const { return shape().squareCount(); }
};

}  // namespace hunters
