#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "core/run_parameters.h"

namespace hunters {

// The values accepted for one parameter, both ends included.
struct AcceptedRange {
  int32_t lowest;
  int32_t highest;
  constexpr bool contains(int32_t value) const { return value >= lowest && value <= highest; }
};

// One of the sixteen run parameters: how the dialogue asks for it, the values
// it accepts, the name that tables, command lines and pages give it, and how
// the explorer page shows it.
struct RunParameter {
  // Null for the display delay: it changes how a run is watched, not the run.
  const char* name;
  // What the explorer page calls it beside its name; null for the delay.
  const char* label;
  // Its value in the run that the explorer page opens on: the crowded world,
  // over more generations.
  int32_t pageDefault;
  int32_t RunParameters::*field;
  const char* prompt;
  // What the dialogue says of an answer out of bounds, before asking again.
  const char* rejection;
  // The accepted values once the parameters before it hold their values, in
  // a world no larger than `limits`.
  AcceptedRange (*bounds)(const RunParameters& earlier, WorldLimits limits);
  // The parameters that those bounds read, for saying why a value is refused.
  std::array<const char*, 3> boundedBy{};
};

namespace parameter_bounds {
constexpr int32_t LOWEST = std::numeric_limits<int32_t>::min();
constexpr int32_t HIGHEST = std::numeric_limits<int32_t>::max();
constexpr AcceptedRange zeroOrMore(const RunParameters&, WorldLimits) { return {0, HIGHEST}; }
constexpr AcceptedRange oneOrMore(const RunParameters&, WorldLimits) { return {1, HIGHEST}; }
constexpr AcceptedRange anyValue(const RunParameters&, WorldLimits) { return {LOWEST, HIGHEST}; }
constexpr AcceptedRange worldWidth(const RunParameters&, WorldLimits limits) {
  return {1, limits.width};
}
constexpr AcceptedRange worldHeight(const RunParameters&, WorldLimits limits) {
  return {1, limits.height};
}
// At least one hunter, and no more than there are squares.
constexpr AcceptedRange hunters(const RunParameters& p, WorldLimits) {
  return {1, p.squareCount()};
}
// The food goes on the squares that the hunters leave empty.
constexpr AcceptedRange foodCells(const RunParameters& p, WorldLimits) {
  return {0, p.squareCount() - p.hunterCount};
}
}  // namespace parameter_bounds

// The sixteen parameters in dialogue order, the display delay last.
inline constexpr std::array<RunParameter, 16> PARAMETER_TABLE{{
    {"width", "World width", 40, &RunParameters::worldWidth,
     "Enter x dimension of world (min 1, max 75): ", "Invalid dimension.",
     parameter_bounds::worldWidth},
    {"height", "World height", 15, &RunParameters::worldHeight,
     "Enter y dimension of world (min 1, max 22): ", "Invalid dimension.",
     parameter_bounds::worldHeight},
    {"hunters",
     "Hunters",
     350,
     &RunParameters::hunterCount,
     "Enter the number of hunters you want: ",
     "Invalid number.",
     parameter_bounds::hunters,
     {"width", "height"}},
    {"food_cells",
     "Food cells each generation",
     200,
     &RunParameters::foodCellCount,
     "Enter the number of food cells to place each generation: ",
     "Invalid number.",
     parameter_bounds::foodCells,
     {"width", "height", "hunters"}},
    {"food_value", "Value of a food cell", 5, &RunParameters::foodValue,
     "Enter the value of each food cell: ", "Invalid number.", parameter_bounds::zeroOrMore},
    {"start_food", "Food a hunter starts with", 10, &RunParameters::startFood,
     "Enter amount of food each hunter starts with: ", "Invalid number.",
     parameter_bounds::zeroOrMore},
    {"consumption", "Food eaten each round", 1, &RunParameters::consumption,
     "Enter amount of food hunters consume each round: ", "Invalid number.",
     parameter_bounds::zeroOrMore},
    {"attack_cost", "Cost of attacking", 3, &RunParameters::attackCost,
     "Enter the material cost of attacking (in food): ", "Invalid number.",
     parameter_bounds::zeroOrMore},
    {"attack_offset", "Utility offset of attacking", 1, &RunParameters::attackOffset,
     "Enter the utility offset of attacking: ", "Invalid number.", parameter_bounds::anyValue},
    {"share_offset", "Utility offset of sharing", 2, &RunParameters::shareOffset,
     "Enter the utility offset of sharing: ", "Invalid number.", parameter_bounds::anyValue},
    {"hoard_offset", "Utility offset of hoarding", 0, &RunParameters::hoardOffset,
     "Enter the utility offset of hoarding: ", "Invalid number.", parameter_bounds::anyValue},
    {"vision", "Vision range", 4, &RunParameters::visionRange,
     "Enter the vision range of hunters (min 1): ", "Invalid number.", parameter_bounds::oneOrMore},
    {"max_power", "Maximum power", 30, &RunParameters::maxPower,
     "Enter the maximum power an agent can have (min 0): ", "Invalid number.",
     parameter_bounds::zeroOrMore},
    {"generations", "Generations", 30, &RunParameters::generationCount,
     "Enter the number of generations to run (min 1): ", "Invalid number.",
     parameter_bounds::oneOrMore},
    {"rounds", "Rounds a generation", 10, &RunParameters::roundCount,
     "Enter the number of rounds in each generation (min 1): ", "Invalid number.",
     parameter_bounds::oneOrMore},
    {nullptr, nullptr, 0, &RunParameters::sleepDelay,
     "Enter sleep delay (in milliseconds, min 0): ", "Invalid number.",
     parameter_bounds::zeroOrMore},
}};

// The fifteen parameters that make a run, with their names: all but the delay.
inline constexpr std::span<const RunParameter, 15> NAMED_PARAMETERS =
    std::span(PARAMETER_TABLE).first<15>();

// The console's bounds stand in the dialogue's prompts as numbers.
static_assert(std::string_view(PARAMETER_TABLE[0].prompt).ends_with("max 75): ") &&
              CONSOLE_WORLD.width == 75);
static_assert(std::string_view(PARAMETER_TABLE[1].prompt).ends_with("max 22): ") &&
              CONSOLE_WORLD.height == 22);

// The parameter called `name`; null when none is.
constexpr const RunParameter* findParameter(std::string_view name) {
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    if (name == parameter.name) return &parameter;
  }
  return nullptr;
}

// The parameter that sets `field`. Requires: `field` is a member of RunParameters.
constexpr const RunParameter& parameterOf(int32_t RunParameters::*field) {
  for (const RunParameter& parameter : PARAMETER_TABLE) {
    if (parameter.field == field) return parameter;
  }
  return PARAMETER_TABLE.back();
}

}  // namespace hunters
