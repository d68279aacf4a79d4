#pragma once

#include <array>
#include <cstdint>

#include "run/run_parameters.h"

// A run parameter as the tables, command lines and pages around the program
// name it.
struct NamedParameter {
  const char* name;
  int32_t RunParameters::*field;
};

// The fifteen run parameters in dialogue order. The display delay has no name:
// it changes how a run is watched, not the run.
inline constexpr std::array<NamedParameter, 15> NAMED_PARAMETERS{{
    {"width", &RunParameters::worldWidth},
    {"height", &RunParameters::worldHeight},
    {"hunters", &RunParameters::hunterCount},
    {"food_cells", &RunParameters::foodCellCount},
    {"food_value", &RunParameters::foodValue},
    {"start_food", &RunParameters::startFood},
    {"consumption", &RunParameters::consumption},
    {"attack_cost", &RunParameters::attackCost},
    {"attack_offset", &RunParameters::attackOffset},
    {"share_offset", &RunParameters::shareOffset},
    {"hoard_offset", &RunParameters::hoardOffset},
    {"vision", &RunParameters::visionRange},
    {"max_power", &RunParameters::maxPower},
    {"generations", &RunParameters::generationCount},
    {"rounds", &RunParameters::roundCount},
}};
