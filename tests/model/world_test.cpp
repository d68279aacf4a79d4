/*
 * Checks world creation and the set-up of each generation against a second RandomSource with the
 * same seed that replays the expected draws. createWorld must draw a power and then a strategy
 * tie-break for each hunter in turn, and place nothing. setUpGeneration must place hunters and
 * then food, each time drawing x and then y until the cell is empty. Equal next draws from both
 * sources at the end show that exactly the expected number of draws was taken. Other tests fill
 * crowded worlds and revive dead hunters with tied scores.
 */
#include "model/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/random_source.h"
#include "support/run_parameters.h"

namespace hunters {

namespace {

// Width, height, hunters and food cells vary; the other answers do not matter here.
RunParameters worldOf(int32_t width, int32_t height, int32_t hunters, int32_t foodCells) {
  // Only the first four answers vary; the test expects the starting food of each hunter to come
  // out as 10.
  return answered({width, height, hunters, foodCells, 3, 10, 1, 2, 4, -5, 6, 4, 10, 1, 1, 0});
}

// Hunters are stored in the grid by their index, so countCells(grid, i) finds hunter i.
int64_t countCells(const Grid& grid, int32_t value) {
  return std::count(grid.begin(), grid.end(), value);
}

}  // namespace

TEST(World, CreationDrawsPowerThenTieBreakForEachHunterInTurn) {
  struct Case {
    int32_t maxPower;
  };
  // The maximum powers include 0 and INT32_MAX, so power is checked at both ends of its range.
  for (const Case c : {Case{10}, Case{0}, Case{32767}, Case{2147483647}}) {
    SCOPED_TRACE(c.maxPower);
    RunParameters p = worldOf(5, 4, 6, 2);
    p.maxPower = c.maxPower;
    RandomSource random(99);
    const World world = createWorld(p, random);

    RandomSource expected(99);
    for (int32_t i = 0; i < p.hunterCount; ++i) {
      const Hunter& hunter = world.hunters[static_cast<size_t>(i)];
      // maxPower + 1 is formed in 64 bits, so 2147483647 + 1 does not overflow before the modulus.
      const int32_t power = static_cast<int32_t>(expected.draw() % (int64_t{c.maxPower} + 1));
      const int32_t first = expected.draw() % 3;  // 0 attack, 1 share, 2 hoard
      EXPECT_EQ(hunter.getPower(), power);
      EXPECT_EQ(hunter.getAttackScore(), first == 0 ? 1 : 0);
      EXPECT_EQ(hunter.getShareScore(), first == 1 ? 1 : 0);
      EXPECT_EQ(hunter.getHoardScore(), first == 2 ? 1 : 0);
      EXPECT_TRUE(hunter.isAlive());
      EXPECT_EQ(hunter.getFood(), 10);
    }
    // A different next value means creation took more or fewer draws than two per hunter.
    EXPECT_EQ(random.draw(), expected.draw()) << "creation took an unexpected number of draws";
    // 5 × 4 = 20 cells, all empty: creation puts nothing on the grid.
    EXPECT_EQ(countCells(world.grid, CELL_EMPTY), 20);
  }
}

TEST(World, SetUpPlacesHuntersThenFoodByRejectionXBeforeY) {
  const RunParameters p = worldOf(4, 3, 3, 2);
  RandomSource random(7);
  World world = createWorld(p, random);
  RandomSource expected(7);  // replays creation's draws (power, tie-break), then the set-up
  // Two draws per hunter were made by creation.
  for (int32_t i = 0; i < 2 * p.hunterCount; ++i) expected.draw();

  setUpGeneration(world, p, random);

  // Every hunter already has one top score, so breakTie draws nothing here.
  Grid grid(WorldShape{4, 3});
  // The cell index is row-major, y * 4 + x, with x drawn before y. An occupied cell means both
  // draws are spent and the loop tries again.
  auto drawEmpty = [&] {
    for (;;) {
      const int32_t x = expected.draw() % 4;
      const int32_t y = expected.draw() % 3;
      if (grid[y * 4 + x] == CELL_EMPTY) return y * 4 + x;
    }
  };
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t cell = drawEmpty();
    grid.put(cell, i);
    EXPECT_EQ(world.hunters[static_cast<size_t>(i)].getX(), cell % 4);
    EXPECT_EQ(world.hunters[static_cast<size_t>(i)].getY(), cell / 4);
  }
  // Food is placed after all three hunters, so it can never land on a hunter's cell.
  for (int32_t k = 0; k < 2; ++k) grid.put(drawEmpty(), CELL_FOOD);
  EXPECT_EQ(world.grid, grid);
  EXPECT_EQ(random.draw(), expected.draw());
}

TEST(World, SetUpFillsCrowdedWorlds) {
  struct Case {
    const char* name;
    int32_t width, height, hunters, food;
  };
  // Every case fills its grid exactly. For example, 12 hunters and 18 food fill all 6 × 5 = 30
  // squares, so placement has to go on redrawing until it reaches the last empty cell.
  const Case cases[]{
      {"hunters on every square", 6, 5, 30, 0},
      {"hunters and food on every square", 6, 5, 12, 18},
      {"the largest world full", 75, 22, 1650, 0},
      {"one square, one hunter", 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunParameters p = worldOf(c.width, c.height, c.hunters, c.food);
    RandomSource random(2024);
    World world = createWorld(p, random);
    // A second set-up on the same world shows that last generation's positions and food are
    // cleared rather than added to.
    for (int generation = 0; generation < 2; ++generation) {
      setUpGeneration(world, p, random);
      EXPECT_EQ(countCells(world.grid, CELL_EMPTY), c.width * c.height - c.hunters - c.food);
      EXPECT_EQ(countCells(world.grid, CELL_FOOD), c.food);
      for (int32_t i = 0; i < c.hunters; ++i) {
        const Hunter& hunter = world.hunters[static_cast<size_t>(i)];
        EXPECT_EQ(countCells(world.grid, i), 1);
        EXPECT_EQ(world.grid[hunter.getY() * c.width + hunter.getX()], i);
      }
    }
  }
}

TEST(World, OneSquareWorldPlacesWithoutARejectedDraw) {
  const RunParameters p = worldOf(1, 1, 1, 0);
  RandomSource random(5);
  World world = createWorld(p, random);
  RandomSource expected(5);
  // Creation's two draws for the only hunter.
  for (int i = 0; i < 2; ++i) expected.draw();  // power and tie-break
  setUpGeneration(world, p, random);
  expected.draw();  // x
  expected.draw();  // y: the one square is empty, so no second try
  EXPECT_EQ(world.grid, Grid(WorldShape{1, 1}, {0}));
  EXPECT_EQ(random.draw(), expected.draw());
}

// The child is left dead, in debt, and tied at 3 between attack and share.
TEST(World, SetUpRevivesTheDeadAndBreaksInheritedTies) {
  const RunParameters p = worldOf(3, 3, 2, 1);
  RandomSource random(11);
  World world = createWorld(p, random);
  setUpGeneration(world, p, random);
  Hunter& child = world.hunters[1];
  child.setAlive(false);
  child.setFood(-4);
  child.setAttackScore(3);
  child.setShareScore(3);
  child.setHoardScore(1);
  setUpGeneration(world, p, random);
  EXPECT_TRUE(child.isAlive());
  EXPECT_EQ(child.getFood(), 10);
  // The tie of 3 and 3 becomes 7 in total, so set-up raised exactly one of the tied scores by one.
  EXPECT_EQ(child.getAttackScore() + child.getShareScore(), 7);
  EXPECT_NE(child.strategy(), Strategy::Undecided);
}

}  // namespace hunters
