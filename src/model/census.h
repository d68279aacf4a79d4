#pragma once

#include <cstdint>
#include <span>

#include "agents/hunter.h"

namespace hunters {

// The strategy classes of the census, in the order the report lists them. An
// Undecided hunter is counted with the hoarders.
enum class CensusClass { Attacking, Sharing, Hoarding };

CensusClass censusClassOf(const Hunter& hunter);

// The figures of a generation's opening and closing census.
struct GenerationStats {
  int32_t attackingCount = 0;
  int32_t sharingCount = 0;
  int32_t hoardingCount = 0;

  int32_t attackingAlive = 0;
  int32_t attackingDead = 0;
  int32_t sharingAlive = 0;
  int32_t sharingDead = 0;
  int32_t hoardingAlive = 0;
  int32_t hoardingDead = 0;
  int32_t attackingAveragePower = 0;
  int32_t sharingAveragePower = 0;
  int32_t hoardingAveragePower = 0;
  int32_t overallAveragePower = 0;
  double survivalRate = 0.0;

  int32_t survivors() const { return attackingAlive + sharingAlive + hoardingAlive; }
};

// Where each class keeps its figures in GenerationStats, in report order, so
// that readers and writers can walk the classes as a table.
struct CensusClassFields {
  CensusClass censusClass;
  const char* name;  // "attacking", "sharing", "hoarding"
  int32_t GenerationStats::*count;
  int32_t GenerationStats::*alive;
  int32_t GenerationStats::*dead;
  int32_t GenerationStats::*averagePower;
};
extern const CensusClassFields CENSUS_CLASSES[3];

// Counts the hunters of each class. Requires: at least one hunter.
void takeOpeningCensus(std::span<const Hunter> hunters, GenerationStats& stats);

// Counts the living and dead of each class, their average powers and the survival rate.
void takeClosingCensus(std::span<const Hunter> hunters, GenerationStats& stats);

}  // namespace hunters
