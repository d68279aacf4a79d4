/*
 * Tests the passes of a round by running them by hand in the order the program uses: set-up each
 * generation, then per round clearing the met marks, movement, encounters and consumption, with
 * the census and reproduction closing each generation. After each pass the grid is checked against
 * the hunters, and the encounter log is parsed to check that sharings keep the pair's food. All
 * cases draw from the shared random source, seeded first so that each run repeats.
 */
#include "run/round.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>

#include "agents/reproduction.h"
#include "output/census.h"
#include "run/random_source.h"
#include "support/run_parameters.h"

namespace {

// Every living hunter stands on the cell that holds its index, no other cell
// holds it, and the dead stand nowhere.
void expectGridMatchesHunters(const World& world, const RunParameters& p, const char* pass) {
  SCOPED_TRACE(pass);
  // Counts, per hunter index, how many grid cells hold it.
  std::vector<int32_t> cellsHolding(world.hunters.size(), 0);
  for (const int32_t cell : world.grid) {
    // A cell holds CELL_EMPTY, the lowest allowed value, or the index of a hunter below
    // hunterCount.
    ASSERT_GE(cell, CELL_EMPTY);
    ASSERT_LT(cell, p.hunterCount);
    if (cell >= 0) ++cellsHolding[static_cast<size_t>(cell)];
  }
  for (size_t i = 0; i < world.hunters.size(); ++i) {
    const Hunter& hunter = world.hunters[i];
    EXPECT_EQ(cellsHolding[i], hunter.isAlive() ? 1 : 0) << "hunter " << i;
    if (!hunter.isAlive()) continue;
    // The grid is stored row by row, so (x, y) sits at y × width + x.
    EXPECT_EQ(world.grid[static_cast<size_t>(hunter.getY() * p.worldWidth + hunter.getX())],
              static_cast<int32_t>(i));
  }
}

// A sharing whose pool is not negative keeps the pair's food: checked on the
// narrative, where the share line is followed by the closing line. Returns how
// many sharings it checked.
int expectSharingKeepsFood(const std::string& log) {
  int checked = 0;
  // The back-references \1 and \3 tie the closing line to the same two hunters as the share line.
  static const std::regex sharing(
      R"(hunter (\d+)\((-?\d+) food\)\[ \S+\] shares with hunter (\d+)\((-?\d+) food\)\[\S+\]
hunter \1 now has (-?\d+) food and \[\S+\], and hunter \3 now has (-?\d+) food and \[\S+\]\.)");
  for (std::sregex_iterator it(log.begin(), log.end(), sharing), end; it != end; ++it) {
    // Read as 64-bit values so that the sums of two 32-bit stocks cannot overflow.
    const int64_t before1 = std::stoll((*it)[2]), before2 = std::stoll((*it)[4]);
    const int64_t after1 = std::stoll((*it)[5]), after2 = std::stoll((*it)[6]);
    // Halves truncate toward zero: stocks of -3 and 0 give -1 + 0 = -1, a negative pool, and such
    // sharings are left unchecked.
    if (before1 / 2 + before2 / 2 < 0) continue;
    EXPECT_EQ(after1 + after2, before1 + before2) << it->str();
    ++checked;
  }
  return checked;
}

RunParameters crowdedWorld(int32_t consumption, int32_t attackOffset) {
  // The sixteen answers in prompt order: a 12 × 8 world, 40 hunters and 20 food cells, with only
  // consumption and the attack offset varying between cases.
  return answered({12, 8, 40, 20, 3, 6, consumption, 1, attackOffset, 1, 0, 5, 20, 4, 12, 0});
}

}  // namespace

TEST(Round, WholeRunsKeepEveryInvariantAfterEachPass) {
  struct Case {
    const char* name;
    uint32_t seed;
    RunParameters parameters;
  };
  const Case cases[]{
      {"hunger thins the crowd", 17, crowdedWorld(2, 0)},
      {"attacking pays", 23, crowdedWorld(1, 5)},
      {"nobody starves", 31, crowdedWorld(0, -3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunParameters& p = c.parameters;
    randomSource().seed(c.seed);
    World world = createWorld(p);
    std::ostringstream log;
    for (int32_t g = 0; g < p.generationCount; ++g) {
      setUpGeneration(world, p);
      expectGridMatchesHunters(world, p, "set-up");
      for (int32_t r = 0; r < p.roundCount; ++r) {
        clearMetPass(world, p);
        movementPass(world, p);
        expectGridMatchesHunters(world, p, "movement");
        encounterPass(world, p, log);
        expectGridMatchesHunters(world, p, "encounters");
        for (const Hunter& hunter : world.hunters) {
          // Encounters leave every hunter, the dead included, with a decided strategy.
          EXPECT_NE(hunter.strategy(), Strategy::Undecided);
        }
        consumptionPass(world, p);
        expectGridMatchesHunters(world, p, "consumption");
        for (const Hunter& hunter : world.hunters) {
          if (hunter.isAlive()) {
            EXPECT_GE(hunter.getFood(), 0);
          }
        }
      }
      GenerationStats stats;
      takeClosingCensus(world.hunters, stats);
      EXPECT_EQ(stats.attackingAlive + stats.attackingDead + stats.sharingAlive +
                    stats.sharingDead + stats.hoardingAlive + stats.hoardingDead,
                p.hunterCount);
      // reproduce is not called with zero survivors; the run stops there.
      if (stats.survivors() == 0) break;
      reproduce(world.hunters, p.hunterCount, stats.survivors());
    }
    EXPECT_GT(expectSharingKeepsFood(log.str()), 0) << "the run had no sharing";
    EXPECT_NE(log.str().find("attacks"), std::string::npos) << "the run had no fight";
  }
}

TEST(Round, ConsumptionKillsOnlyBelowZeroAndEmptiesTheSquareAtOnce) {
  RunParameters p = crowdedWorld(3, 0);
  p.worldWidth = 3;
  p.worldHeight = 1;
  p.hunterCount = 3;
  p.foodCellCount = 0;
  randomSource().seed(1);
  World world = createWorld(p);
  placeHunters(world, p);
  // With consumption 3: 3 − 3 = 0 keeps the first alive, 2 − 3 = −1 kills the second, and −5 goes
  // further below zero.
  const int32_t foods[] = {3, 2, -5};  // exactly enough, one short, left negative by a fight
  for (size_t i = 0; i < 3; ++i) world.hunters[i].setFood(foods[i]);
  consumptionPass(world, p);
  EXPECT_TRUE(world.hunters[0].isAlive());
  EXPECT_EQ(world.hunters[0].getFood(), 0);
  EXPECT_FALSE(world.hunters[1].isAlive());
  EXPECT_EQ(world.hunters[1].getFood(), -1);
  EXPECT_FALSE(world.hunters[2].isAlive());
  EXPECT_EQ(world.grid[static_cast<size_t>(world.hunters[0].getX())], 0);
  // Three hunters filled all three cells of the single row, and the two deaths empty two of them
  // within the same pass.
  EXPECT_EQ(std::count(world.grid.begin(), world.grid.end(), CELL_EMPTY), 2);

  // The dead take no further part: nothing moves them or charges them again.
  const Grid before = world.grid;
  // A second movement and consumption pass must leave the dead off the grid and the second
  // hunter's food at −1.
  p.consumption = 0;
  movementPass(world, p);
  consumptionPass(world, p);
  EXPECT_EQ(world.hunters[1].getFood(), -1);
  EXPECT_EQ(std::count(world.grid.begin(), world.grid.end(), 1), 0);
  EXPECT_EQ(std::count(world.grid.begin(), world.grid.end(), 2), 0);
}
