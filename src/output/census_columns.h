#pragma once

#include <array>
#include <cstdint>
#include <string>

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

extern const std::array<CensusColumn, 15> CENSUS_COLUMNS;

// The column's value for one generation: integers in decimal, the survival
// rate in the shortest form that reads back as the same double.
std::string censusValueText(const CensusColumn& column, const GenerationCensus& census);

// The shortest decimal text that reads back as exactly `value`.
std::string shortestText(double value);

}  // namespace hunters
