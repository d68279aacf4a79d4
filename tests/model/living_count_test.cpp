#include "model/living_count.h"

#include <gtest/gtest.h>

#include "core/random_source.h"
#include "support/run_parameters.h"

namespace hunters {

namespace {

// A 4 x 2 world: an attacker (0), food, two sharers (1, 2), an undecided
// hunter (3); a hoarder (4) and the empty squares. Hunter 5, a hoarder, is
// dead and off the map.
World mixedWorld() {
  World world;
  world.grid = Grid(WorldShape{4, 2}, {0, CELL_FOOD, 1, 2, 3, 4, CELL_EMPTY, CELL_EMPTY});
  world.hunters.resize(6);
  const int32_t scores[6][3] = {{3, 1, 1}, {0, 2, 1}, {1, 5, 1}, {2, 2, 0}, {0, 0, 1}, {0, 0, 9}};
  for (size_t i = 0; i < world.hunters.size(); ++i) {
    world.hunters[i].setAttackScore(scores[i][0]);
    world.hunters[i].setShareScore(scores[i][1]);
    world.hunters[i].setHoardScore(scores[i][2]);
    world.hunters[i].setAlive(i != 5);
  }
  return world;
}

}  // namespace

TEST(LivingCount, CountsTheHuntersOnTheMapByStrategy) {
  const LivingCounts living = countLiving(mixedWorld());
  EXPECT_EQ(living.byStrategy, (StrategyCounts{1, 2, 1, 1}));
  EXPECT_EQ(living.total(), 5);
}

TEST(LivingCount, TheEmptyWorldBeforeTheFirstGenerationHasNobodyOnIt) {
  // The hunters are made before the first generation places them.
  const RunParameters p = answered({5, 4, 6, 2, 3, 10, 1, 2, 4, -5, 6, 4, 10, 1, 1, 0});
  RandomSource random(7);
  World world = createWorld(p, random);
  EXPECT_EQ(countLiving(world).byStrategy, StrategyCounts{});
  placeHunters(world, p, random);
  EXPECT_EQ(countLiving(world).total(), 6);
}

}  // namespace hunters
