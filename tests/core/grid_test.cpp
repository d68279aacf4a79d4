#include "core/grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "core/random_source.h"

namespace hunters {

namespace {

// What squares [from, to) of a line hold, counted square by square.
LineTally countAlong(const Grid& grid, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t from,
                     int32_t to) {
  LineTally tally;
  for (int32_t k = from; k < to; ++k) {
    const int32_t cell = grid[grid.shape().cellOf(x + k * dx, y + k * dy)];
    tally.food += cell == CELL_FOOD;
    tally.hunters += cell >= 0;
  }
  return tally;
}

// Every stretch of every row and column, and the whole grid's food, against
// a count of the squares.
void expectTalliesMatchSquares(const Grid& grid) {
  const WorldShape shape = grid.shape();
  EXPECT_EQ(grid.foodCount(), std::count(grid.begin(), grid.end(), CELL_FOOD));
  for (int32_t y = 0; y < shape.height; ++y) {
    for (int32_t from = 0; from <= shape.width; ++from) {
      for (int32_t to = from; to <= shape.width; ++to) {
        ASSERT_EQ(grid.alongRow(y, from, to), countAlong(grid, 0, y, 1, 0, from, to))
            << "row " << y << ", squares " << from << " to " << to;
      }
    }
  }
  for (int32_t x = 0; x < shape.width; ++x) {
    for (int32_t from = 0; from <= shape.height; ++from) {
      for (int32_t to = from; to <= shape.height; ++to) {
        ASSERT_EQ(grid.alongColumn(x, from, to), countAlong(grid, x, 0, 0, 1, from, to))
            << "column " << x << ", squares " << from << " to " << to;
      }
    }
  }
}

// Steps what stands on a random square to an empty square next to it, if any.
void stepToAnEmptyNeighbour(Grid& grid, RandomSource& random) {
  const WorldShape shape = grid.shape();
  const int32_t x = random.draw() % shape.width;
  const int32_t y = random.draw() % shape.height;
  for (const int32_t to : cellsAround(x, y, shape)) {
    if (grid[to] != CELL_EMPTY || to == shape.cellOf(x, y)) continue;
    grid.step(x, y, to % shape.width, to / shape.width);
    return;
  }
}

}  // namespace

// Squares are overwritten at random with food, hunters and emptiness, and
// things step between neighbouring squares, as a run does; each line's tallies
// must follow, and clearing must empty them all.
TEST(Grid, TalliesAlongEveryLineFollowEveryWrite) {
  const WorldShape shapes[] = {{1, 1}, {1, 6}, {7, 1}, {5, 4}, {75, 22}, {33, 48}};
  for (const WorldShape shape : shapes) {
    SCOPED_TRACE(::testing::Message() << shape.width << " x " << shape.height);
    Grid grid(shape);
    expectTalliesMatchSquares(grid);
    RandomSource random(static_cast<uint32_t>(shape.squareCount()));
    for (int32_t write = 0; write < 4 * shape.squareCount(); ++write) {
      const int32_t cell = random.draw() % shape.squareCount();
      const int32_t value = random.draw() % 5 - 2;  // empty, food or a hunter id
      grid.put(cell, value);
      stepToAnEmptyNeighbour(grid, random);
    }
    expectTalliesMatchSquares(grid);
    grid.clear();
    EXPECT_EQ(grid, Grid(shape));
    expectTalliesMatchSquares(grid);
  }
}

TEST(Grid, BuildsFromCellsRowByRow) {
  const Grid grid(WorldShape{3, 2}, {CELL_FOOD, 0, CELL_EMPTY, 1, CELL_FOOD, CELL_FOOD});
  EXPECT_EQ(grid[grid.shape().cellOf(1, 0)], 0);
  EXPECT_EQ(grid.alongRow(1, 0, 3), (LineTally{2, 1}));
  EXPECT_EQ(grid.alongColumn(0, 0, 2), (LineTally{1, 1}));
  expectTalliesMatchSquares(grid);
}

// Counts are kept in bytes: a line of the greatest length, full from end to
// end, must still count every square, and a longer one is refused.
TEST(Grid, TheLongestLinesCountEverySquareAndLongerOnesAreRefused) {
  const WorldShape shapes[] = {{Grid::MAX_LINE, 1}, {1, Grid::MAX_LINE}};
  for (const WorldShape shape : shapes) {
    Grid grid(shape);
    for (int32_t cell = 0; cell < shape.squareCount(); ++cell) grid.put(cell, cell);
    EXPECT_EQ(grid.alongRow(0, 0, shape.width).hunters, shape.width);
    EXPECT_EQ(grid.alongColumn(0, 0, shape.height).hunters, shape.height);
  }
  EXPECT_THROW(Grid(WorldShape{Grid::MAX_LINE + 1, 1}), std::length_error);
  EXPECT_THROW(Grid(WorldShape{1, Grid::MAX_LINE + 1}), std::length_error);
}

}  // namespace hunters
