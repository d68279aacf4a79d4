/*
 * Builds and resets the world. createWorld sizes the grid and sets up each hunter, drawing its
 * power before calling breakTie. Each generation clears the grid, places the hunters, then places
 * the food. Each placement finds a square by drawing x then y until the square is empty. All draws
 * come from the one shared sequence, so the order of these calls fixes every position.
 */
#include "run/world.h"

#include <algorithm>

#include "run/random_source.h"

namespace {

// The power draw r % (maxPower + 1), without overflowing at maxPower = INT32_MAX.
int32_t drawPower(int32_t maxPower) {
  // For example, maxPower 3 gives r % 4, so powers run from 0 to 3. The int64 sum keeps maxPower +
  // 1 from overflowing.
  return static_cast<int32_t>(drawRandom() % (static_cast<int64_t>(maxPower) + 1));
}

// Draws x then y until the square is empty. Requires: the grid has an empty square.
int32_t drawEmptySquare(const Grid& grid, int32_t width, int32_t height) {
  // Each try takes two draws, x first. With few empty squares it may take many tries, and with
  // none the loop never returns.
  for (;;) {
    const int32_t x = drawRandom() % width;
    const int32_t y = drawRandom() % height;
    const int32_t cell = cellIndex(x, y, width);
    if (grid[cell] == CELL_EMPTY) return cell;
  }
}

}  // namespace

World createWorld(const RunParameters& p) {
  World world;
  world.grid.assign(static_cast<size_t>(p.squareCount()), CELL_EMPTY);
  world.hunters.resize(static_cast<size_t>(p.hunterCount));
  for (int32_t i = 0; i < p.hunterCount; ++i) {
    Hunter& hunter = world.hunters[i];
    hunter.setPower(drawPower(p.maxPower));
    hunter.setId(i);
    hunter.setFood(p.startFood);
    hunter.setAlive(true);
    hunter.setAttackScore(0);
    hunter.setShareScore(0);
    hunter.setHoardScore(0);
    hunter.allocateMet(p.hunterCount);
    hunter.setAttackCost(p.attackCost);
    hunter.breakTie();
    hunter.setAttackOffset(p.attackOffset);
    hunter.setShareOffset(p.shareOffset);
    hunter.setHoardOffset(p.hoardOffset);
    hunter.setVisionRange(p.visionRange);
    hunter.setConsumption(p.consumption);
  }
  return world;
}

void clearGrid(Grid& grid) { std::fill(grid.begin(), grid.end(), CELL_EMPTY); }

void placeHunters(World& world, const RunParameters& p) {
  for (int32_t i = 0; i < p.hunterCount; ++i) {
    Hunter& hunter = world.hunters[i];
    hunter.setAlive(true);
    hunter.setFood(p.startFood);
    hunter.breakTie();
    const int32_t cell = drawEmptySquare(world.grid, p.worldWidth, p.worldHeight);
    // Splits the cell into x = cell % width and y = cell / width. For example, width 10 and cell
    // 23 give (3, 2).
    hunter.setPosition(cell % p.worldWidth, cell / p.worldWidth);
    world.grid[cell] = i;
  }
}

void placeFood(World& world, const RunParameters& p) {
  for (int32_t k = 0; k < p.foodCellCount; ++k) {
    const int32_t cell = drawEmptySquare(world.grid, p.worldWidth, p.worldHeight);
    world.grid[cell] = CELL_FOOD;
  }
}
