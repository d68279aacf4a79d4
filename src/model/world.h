#pragma once

#include <functional>
#include <vector>

#include "agents/hunter.h"
#include "core/grid.h"
#include "core/random_source.h"
#include "core/run_parameters.h"

namespace hunters {

// The grid and the hunters of a run, created once after the dialogue and
// released together when the run ends.
struct World {
  Grid grid;
  std::vector<Hunter> hunters;

  WorldShape shape() const { return grid.shape(); }
};

// A copy of `world` that shares nothing with it, for a view that keeps
// earlier states of a run.
World copyOf(const World& world);

// Allocates an empty grid and gives every hunter its power, food, first
// strategy and run-wide settings, drawing power then tie-break per hunter.
World createWorld(const RunParameters& parameters, RandomSource& random);

// The stages of a generation's set-up, in the order they run.
enum class SetUpStage { GridCleared, HuntersPlaced, FoodPlaced };

// A generation's set-up: clearGrid, placeHunters, then placeFood, with
// `afterStage` (when given) called as each stage ends.
void setUpGeneration(World& world, const RunParameters& parameters, RandomSource& random,
                     const std::function<void(SetUpStage)>& afterStage = nullptr);

void clearGrid(Grid& grid);
// Revives every hunter with its start food, breaks its tie and places it on a random empty square.
void placeHunters(World& world, const RunParameters& parameters, RandomSource& random);
// Scatters the generation's food cells on random empty squares.
void placeFood(World& world, const RunParameters& parameters, RandomSource& random);

}  // namespace hunters
