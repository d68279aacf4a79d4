#pragma once

#include <vector>

#include "agents/hunter.h"
#include "run/grid.h"
#include "run/run_parameters.h"

// The grid and the hunters of a run, created once after the dialogue and
// released together when the run ends.
struct World {
  Grid grid;
  std::vector<Hunter> hunters;
};

// Allocates an empty grid and gives every hunter its power, food, first
// strategy and run-wide settings, drawing power then tie-break per hunter.
World createWorld(const RunParameters& parameters);

// The three stages of a generation's set-up, run in this order.
void clearGrid(Grid& grid);
// Revives every hunter with its start food, breaks its tie and places it on a random empty square.
void placeHunters(World& world, const RunParameters& parameters);
// Scatters the generation's food cells on random empty squares.
void placeFood(World& world, const RunParameters& parameters);
