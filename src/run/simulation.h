#pragma once

#include <cstdint>

#include "run/random_source.h"
#include "run/run_observer.h"
#include "run/run_parameters.h"
#include "run/world.h"

// One run's state: its parameters, its own random source and its world. Runs
// share nothing, so any number of them can go side by side.
struct Run {
  // Seeds the source and creates the world, which takes the first draws.
  Run(const RunParameters& parameters, uint32_t seed);

  RunParameters parameters;
  uint32_t seed;
  RandomSource random;
  World world;
};

// One round: the met, movement, encounter and consumption passes, told to `observer`.
void runRound(Run& run, int32_t generation, int32_t round, RunObserver& observer);

// One generation: set-up, opening census, every round, closing census, then
// reproduction when anybody survived. Returns the number of survivors.
int32_t runGeneration(Run& run, int32_t generation, RunObserver& observer);

// A whole run from the empty world to the last generation, or to the first
// generation that nobody survives.
RunEnd runSimulation(const RunParameters& parameters, uint32_t seed, RunObserver& observer);
