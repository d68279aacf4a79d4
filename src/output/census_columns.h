#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/census.h"

namespace hunters {

// The two censuses of one generation.
struct GenerationCensus {
  int32_t generation = 0;
  GenerationStats opening;
  GenerationStats closing;
};

// The columns of a run's census table, one row per generation, named as in
// every table of the census that a report writes.
struct CensusColumn {
  enum class Source { Generation, Opening, Closing, SurvivalRate };
  const char* name;
  Source source;
  // The figure read for Opening and Closing; unused otherwise.
  int32_t GenerationStats::*field = nullptr;
};

inline constexpr std::array<CensusColumn, 15> CENSUS_COLUMNS{{
    {"generation", CensusColumn::Source::Generation},
    {"start_attacking", CensusColumn::Source::Opening, &GenerationStats::attackingCount},
    {"start_sharing", CensusColumn::Source::Opening, &GenerationStats::sharingCount},
    {"start_hoarding", CensusColumn::Source::Opening, &GenerationStats::hoardingCount},
    {"end_attacking_alive", CensusColumn::Source::Closing, &GenerationStats::attackingAlive},
    {"end_attacking_dead", CensusColumn::Source::Closing, &GenerationStats::attackingDead},
    {"end_sharing_alive", CensusColumn::Source::Closing, &GenerationStats::sharingAlive},
    {"end_sharing_dead", CensusColumn::Source::Closing, &GenerationStats::sharingDead},
    {"end_hoarding_alive", CensusColumn::Source::Closing, &GenerationStats::hoardingAlive},
    {"end_hoarding_dead", CensusColumn::Source::Closing, &GenerationStats::hoardingDead},
    {"avg_power_attacking", CensusColumn::Source::Closing, &GenerationStats::attackingAveragePower},
    {"avg_power_sharing", CensusColumn::Source::Closing, &GenerationStats::sharingAveragePower},
    {"avg_power_hoarding", CensusColumn::Source::Closing, &GenerationStats::hoardingAveragePower},
    {"avg_power", CensusColumn::Source::Closing, &GenerationStats::overallAveragePower},
    {"survival_rate", CensusColumn::Source::SurvivalRate},
}};

// The position of the column called `name` among CENSUS_COLUMNS; their count
// when none is.
constexpr int censusColumnIndex(std::string_view name) {
  int index = 0;
  for (const CensusColumn& column : CENSUS_COLUMNS) {
    if (name == column.name) break;
    ++index;
  }
  return index;
}

// The position among CENSUS_COLUMNS of the figure `field` of the census
// `source`; their count when no column holds it.
constexpr int censusColumnOf(CensusColumn::Source source, int32_t GenerationStats::*field) {
  int index = 0;
  for (const CensusColumn& column : CENSUS_COLUMNS) {
    if (column.source == source && column.field == field) break;
    ++index;
  }
  return index;
}

// Every census class has its columns: its number at the start, its living and
// dead at the end, and their average power.
static_assert([] {
  constexpr int NONE = static_cast<int>(CENSUS_COLUMNS.size());
  using Source = CensusColumn::Source;
  for (const CensusClassFields& fields : CENSUS_CLASSES) {
    if (censusColumnOf(Source::Opening, fields.count) == NONE ||
        censusColumnOf(Source::Closing, fields.alive) == NONE ||
        censusColumnOf(Source::Closing, fields.dead) == NONE ||
        censusColumnOf(Source::Closing, fields.averagePower) == NONE) {
      return false;
    }
  }
  return true;
}());

// The column's value for one generation: integers in decimal, the survival
// rate in the shortest form that reads back as the same double.
std::string censusValueText(const CensusColumn& column, const GenerationCensus& census);

// The shortest decimal text that reads back as exactly `value`.
std::string shortestText(double value);

// The same text, found with printf and strtod instead: for the standard
// libraries whose to_chars takes no double (the browser build's).
std::string shortestTextByPrintf(double value);

}  // namespace hunters
