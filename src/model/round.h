#pragma once

#include "agents/encounters.h"
#include "core/random_source.h"
#include "core/run_parameters.h"
#include "model/world.h"

namespace hunters {

// The passes of one round, in the order a round runs them. Each visits the
// hunters by ascending index and finishes before the next pass begins.

// Every hunter, alive or dead, forgets whom it met; each living one moves,
// then at once eats.
void movementPass(World& world, const RunParameters& parameters, RandomSource& random);
// Each living hunter meets its neighbours; `listener` hears of every meeting.
void encounterPass(World& world, const RunParameters& parameters, RandomSource& random,
                   EncounterListener& listener);
// Each living hunter consumes its food; one left below zero dies and leaves the grid.
void consumptionPass(World& world, const RunParameters& parameters);

}  // namespace hunters
