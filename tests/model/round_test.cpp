#include "model/round.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/simulation.h"
#include "support/run_parameters.h"

namespace hunters {

namespace {

// Every living hunter stands on the cell that holds its index, no other cell
// holds it, and the dead stand nowhere.
void expectGridMatchesHunters(const World& world, const char* when) {
  SCOPED_TRACE(when);
  const auto hunterCount = static_cast<int32_t>(world.hunters.size());
  std::vector<int32_t> cellsHolding(world.hunters.size(), 0);
  for (const int32_t cell : world.grid) {
    ASSERT_GE(cell, CELL_EMPTY);
    ASSERT_LT(cell, hunterCount);
    if (cell >= 0) ++cellsHolding[static_cast<size_t>(cell)];
  }
  for (size_t i = 0; i < world.hunters.size(); ++i) {
    const Hunter& hunter = world.hunters[i];
    EXPECT_EQ(cellsHolding[i], hunter.isAlive() ? 1 : 0) << "hunter " << i;
    if (!hunter.isAlive()) continue;
    EXPECT_EQ(world.grid[world.shape().cellOf(hunter.getX(), hunter.getY())],
              static_cast<int32_t>(i));
  }
}

// Watches a whole run through the driver and checks, at every step it is told
// of, what must always hold.
class InvariantChecker final : public RunObserver {
 public:
  int sharings = 0;
  int fights = 0;

  void runStarted(const RunParameters&, uint32_t, const World& world) override { world_ = &world; }
  void generationSetUp(int32_t, SetUpStage stage, const World& world) override {
    if (stage == SetUpStage::FoodPlaced) expectGridMatchesHunters(world, "set-up");
  }
  void encounter(const Encounter& e) override {
    expectGridMatchesHunters(*world_, "encounter");
    // Both ties are broken once a meeting is settled.
    EXPECT_NE(world_->hunters[e.initiator.id].strategy(), Strategy::Undecided);
    EXPECT_NE(world_->hunters[e.partner.id].strategy(), Strategy::Undecided);
    if (e.outcome == EncounterOutcome::Fight) ++fights;
    if (e.outcome != EncounterOutcome::Sharing) return;
    ++sharings;
    // A sharing whose pool is not negative keeps the pair's food.
    const int64_t before = int64_t{e.initiator.foodBefore} + e.partner.foodBefore;
    if (e.initiator.foodBefore / 2 + e.partner.foodBefore / 2 < 0) return;
    EXPECT_EQ(int64_t{e.initiator.foodAfter} + e.partner.foodAfter, before);
  }
  void roundEnded(int32_t, int32_t, const World& world) override {
    expectGridMatchesHunters(world, "round end");
    for (const Hunter& hunter : world.hunters) {
      if (hunter.isAlive()) {
        EXPECT_GE(hunter.getFood(), 0);
      }
    }
  }
  void closingCensus(int32_t, const GenerationStats& stats) override {
    EXPECT_EQ(stats.attackingAlive + stats.attackingDead + stats.sharingAlive + stats.sharingDead +
                  stats.hoardingAlive + stats.hoardingDead,
              static_cast<int32_t>(world_->hunters.size()));
  }

 private:
  // The driver's world, from the start of the run.
  const World* world_ = nullptr;
};

RunParameters crowdedWorld(int32_t consumption, int32_t attackOffset) {
  return answered({12, 8, 40, 20, 3, 6, consumption, 1, attackOffset, 1, 0, 5, 20, 4, 12, 0});
}

}  // namespace

TEST(Round, WholeRunsKeepEveryInvariantAtEveryStep) {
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
    InvariantChecker checker;
    runSimulation(c.parameters, c.seed, checker);
    EXPECT_GT(checker.sharings, 0) << "the run had no sharing";
    EXPECT_GT(checker.fights, 0) << "the run had no fight";
  }
}

TEST(Round, ConsumptionKillsOnlyBelowZeroAndEmptiesTheSquareAtOnce) {
  RunParameters p = crowdedWorld(3, 0);
  p.worldWidth = 3;
  p.worldHeight = 1;
  p.hunterCount = 3;
  p.foodCellCount = 0;
  RandomSource random(1);
  World world = createWorld(p, random);
  placeHunters(world, p, random);
  const int32_t foods[] = {3, 2, -5};  // exactly enough, one short, left negative by a fight
  for (size_t i = 0; i < 3; ++i) world.hunters[i].setFood(foods[i]);
  consumptionPass(world, p);
  EXPECT_TRUE(world.hunters[0].isAlive());
  EXPECT_EQ(world.hunters[0].getFood(), 0);
  EXPECT_FALSE(world.hunters[1].isAlive());
  EXPECT_EQ(world.hunters[1].getFood(), -1);
  EXPECT_FALSE(world.hunters[2].isAlive());
  EXPECT_EQ(world.grid[world.hunters[0].getX()], 0);
  EXPECT_EQ(std::count(world.grid.begin(), world.grid.end(), CELL_EMPTY), 2);

  // The dead take no further part: nothing moves them or charges them again.
  p.consumption = 0;
  movementPass(world, p, random);
  consumptionPass(world, p);
  EXPECT_EQ(world.hunters[1].getFood(), -1);
  EXPECT_EQ(std::count(world.grid.begin(), world.grid.end(), 1), 0);
  EXPECT_EQ(std::count(world.grid.begin(), world.grid.end(), 2), 0);
}

}  // namespace hunters
