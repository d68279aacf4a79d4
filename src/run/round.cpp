/*
 * Holds the four passes of a round. Each pass walks the hunters in index order, and every pass
 * except clearing the met marks skips dead hunters. Consumption takes each living hunter's
 * consumption from its food with saturation. A hunter whose food falls below zero dies and its
 * square is emptied.
 */
#include "run/round.h"

#include "agents/encounters.h"
#include "run/arithmetic.h"

void clearMetPass(World& world, const RunParameters& p) {
  for (Hunter& hunter : world.hunters) hunter.clearMet(p.hunterCount);
}

void movementPass(World& world, const RunParameters& p) {
  for (Hunter& hunter : world.hunters) {
    if (!hunter.isAlive()) continue;
    hunter.move(world.grid, p.worldWidth, p.worldHeight, CELL_EMPTY, CELL_FOOD);
    hunter.eat(world.grid, p.worldWidth, p.worldHeight, CELL_EMPTY, CELL_FOOD, p.foodValue);
  }
}

void encounterPass(World& world, const RunParameters& p, std::ostream& logStream) {
  for (int32_t i = 0; i < p.hunterCount; ++i) {
    if (!world.hunters[i].isAlive()) continue;
    findEncounters(world.grid, p.worldHeight, p.worldWidth, world.hunters, i, logStream);
  }
}

void consumptionPass(World& world, const RunParameters& p) {
  for (Hunter& hunter : world.hunters) {
    if (!hunter.isAlive()) continue;
    hunter.setFood(addSaturated(hunter.getFood(), -int64_t{hunter.getConsumption()}));
    // Food of exactly zero survives; only a negative balance kills.
    if (hunter.getFood() >= 0) continue;
    hunter.setAlive(false);
    world.grid[cellIndex(hunter.getX(), hunter.getY(), p.worldWidth)] = CELL_EMPTY;
  }
}
