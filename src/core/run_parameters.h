#pragma once

#include <cstdint>

#include "core/grid.h"

namespace hunters {

// The largest world that a set of bounds takes. The rules are the same at
// every size; the bounds say only who can show or hold it.
struct WorldLimits {
  int32_t width = 0;
  int32_t height = 0;
};

// The console's bounds: the map that `hunters` draws, one character a square,
// fits a terminal of 80 by 25. `hunters`, its dialogue, answers files and the
// explorer page keep to them.
inline constexpr WorldLimits CONSOLE_WORLD{75, 22};

// The model's bounds: the grid counts what lies along a line in bytes. The lab
// and the Python module take worlds this large.
inline constexpr WorldLimits MODEL_WORLD{Grid::MAX_LINE, Grid::MAX_LINE};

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
