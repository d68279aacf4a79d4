#include "model/round.h"

#include "core/arithmetic.h"

namespace hunters {

void clearMetPass(World& world) {
  const auto hunterCount = static_cast<int32_t>(world.hunters.size());
  for (Hunter& hunter : world.hunters) hunter.clearMet(hunterCount);
}

void movementPass(World& world, const RunParameters& p, RandomSource& random) {
  for (Hunter& hunter : world.hunters) {
    if (!hunter.isAlive()) continue;
    hunter.move(world.grid, random);
    hunter.eat(world.grid, p.foodValue);
  }
}

void encounterPass(World& world, RandomSource& random, EncounterListener& listener) {
  const auto hunterCount = static_cast<int32_t>(world.hunters.size());
  for (int32_t i = 0; i < hunterCount; ++i) {
    if (!world.hunters[i].isAlive()) continue;
    findEncounters(world.grid, world.shape(), world.hunters, i, random, listener);
  }
}

void consumptionPass(World& world) {
  for (Hunter& hunter : world.hunters) {
    if (!hunter.isAlive()) continue;
    hunter.setFood(addSaturated(hunter.getFood(), -int64_t{hunter.getConsumption()}));
    if (hunter.getFood() >= 0) continue;
    hunter.setAlive(false);
    world.grid.put(world.shape().cellOf(hunter.getX(), hunter.getY()), CELL_EMPTY);
  }
}

}  // namespace hunters
