/*
 * Builds a run's world and sets up each generation on it, taking every random draw from the run's
 * source in a fixed order. At creation each hunter draws its power, then its tie-break. In each
 * generation each hunter draws a tie-break and a square, and then each food cell draws a square.
 * Moving or adding a draw changes what every later draw gives.
 */
#include "model/world.h"

namespace hunters {

namespace {

// The power draw r % (maxPower + 1), without overflowing at maxPower = INT32_MAX.
int32_t drawPower(int32_t maxPower, RandomSource& random) {
  // The bound is widened to 64 bits before adding one: maxPower 100 gives draw % 101, a power in
  // 0..100.
  return static_cast<int32_t>(random.draw() % (static_cast<int64_t>(maxPower) + 1));
}

// Draws x then y until the square is empty. Requires: the grid has an empty square.
int32_t drawEmptySquare(const Grid& grid, RandomSource& random) {
  const WorldShape shape = grid.shape();
  for (;;) {
    const int32_t x = random.draw() % shape.width;
    const int32_t y = random.draw() % shape.height;
    const int32_t cell = shape.cellOf(x, y);
    if (grid[cell] == CELL_EMPTY) return cell;
  }
}

}  // namespace

World copyOf(const World& world) {
  World copy;
  copy.grid = world.grid;
  copy.hunters.reserve(world.hunters.size());
  for (const Hunter& hunter : world.hunters) copy.hunters.push_back(hunter.copy());
  return copy;
}

World createWorld(const RunParameters& p, RandomSource& random) {
  World world;
  world.grid = Grid(p.shape());
  world.hunters.resize(static_cast<size_t>(p.hunterCount));
  for (int32_t i = 0; i < p.hunterCount; ++i) {
    Hunter& hunter = world.hunters[i];
    hunter.setPower(drawPower(p.maxPower, random));
    hunter.setFood(p.startFood);
    hunter.setAlive(true);
    hunter.setAttackScore(0);
    hunter.setShareScore(0);
    hunter.setHoardScore(0);
    hunter.breakTie(random);
  }
  return world;
}

void setUpGeneration(World& world, const RunParameters& p, RandomSource& random,
                     const std::function<void(SetUpStage)>& afterStage) {
  const auto ended = [&afterStage](SetUpStage stage) {
    if (afterStage) afterStage(stage);
  };
  clearGrid(world.grid);
  ended(SetUpStage::GridCleared);
  placeHunters(world, p, random);
  ended(SetUpStage::HuntersPlaced);
  placeFood(world, p, random);
  ended(SetUpStage::FoodPlaced);
}

void clearGrid(Grid& grid) { grid.clear(); }

void placeHunters(World& world, const RunParameters& p, RandomSource& random) {
  for (int32_t i = 0; i < p.hunterCount; ++i) {
    Hunter& hunter = world.hunters[i];
    hunter.setAlive(true);
    hunter.setFood(p.startFood);
    hunter.breakTie(random);
    const int32_t cell = drawEmptySquare(world.grid, random);
    // x is cell % width and y is cell / width: with width 75, cell 160 stands at (10, 2).
    hunter.setPosition(cell % world.shape().width, cell / world.shape().width);
    // The grid keeps the hunter's index, which is how living counts and the encounter pass find
    // its record.
    world.grid.put(cell, i);
  }
}

void placeFood(World& world, const RunParameters& p, RandomSource& random) {
  for (int32_t k = 0; k < p.foodCellCount; ++k) {
    // Food is placed after the hunters, so it takes only squares that no hunter stands on.
    const int32_t cell = drawEmptySquare(world.grid, random);
    world.grid.put(cell, CELL_FOOD);
  }
}

}  // namespace hunters
