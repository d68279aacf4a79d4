#pragma once

#include <array>
#include <cstdint>

#include "run/run_parameters.h"

// The names under which a report shows the run parameters, in dialogue order.
// The sleep delay is left out: it changes how a run is watched, not the run.
struct ParameterName {
  const char* name;
  int32_t RunParameters::*field;
};

inline constexpr std::array<ParameterName, 15> PARAMETER_NAMES{{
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
