#include "output/census_columns.h"

#include <charconv>

namespace hunters {

using Source = CensusColumn::Source;
using Stats = GenerationStats;

const std::array<CensusColumn, 15> CENSUS_COLUMNS{{
    {"generation", Source::Generation},
    {"start_attacking", Source::Opening, &Stats::attackingCount},
    {"start_sharing", Source::Opening, &Stats::sharingCount},
    {"start_hoarding", Source::Opening, &Stats::hoardingCount},
    {"end_attacking_alive", Source::Closing, &Stats::attackingAlive},
    {"end_attacking_dead", Source::Closing, &Stats::attackingDead},
    {"end_sharing_alive", Source::Closing, &Stats::sharingAlive},
    {"end_sharing_dead", Source::Closing, &Stats::sharingDead},
    {"end_hoarding_alive", Source::Closing, &Stats::hoardingAlive},
    {"end_hoarding_dead", Source::Closing, &Stats::hoardingDead},
    {"avg_power_attacking", Source::Closing, &Stats::attackingAveragePower},
    {"avg_power_sharing", Source::Closing, &Stats::sharingAveragePower},
    {"avg_power_hoarding", Source::Closing, &Stats::hoardingAveragePower},
    {"avg_power", Source::Closing, &Stats::overallAveragePower},
    {"survival_rate", Source::SurvivalRate},
}};

std::string censusValueText(const CensusColumn& column, const GenerationCensus& census) {
  switch (column.source) {
    case Source::Generation:
      return std::to_string(census.generation);
    case Source::Opening:
      return std::to_string(census.opening.*column.field);
    case Source::Closing:
      return std::to_string(census.closing.*column.field);
    case Source::SurvivalRate:
      break;
  }
  return shortestText(census.closing.survivalRate);
}

std::string shortestText(double value) {
  // The longest shortest form of a double, -2.2250738585072014e-308, has 24 characters.
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace hunters
