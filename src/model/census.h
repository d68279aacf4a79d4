#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "agents/hunter.h"
#include "agents/strategy.h"

namespace hunters {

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

  // The living of every class at the closing census.
  int32_t survivors() const;
};

// Where each census class keeps its figures in GenerationStats, in the order
// of STRATEGIES, so that readers and writers can walk the classes as a table.
struct CensusClassFields {
  Strategy strategy;
  int32_t GenerationStats::*count;
  int32_t GenerationStats::*alive;
  int32_t GenerationStats::*dead;
  int32_t GenerationStats::*averagePower;

  constexpr const char* name() const { return strategyRow(strategy).name; }
};

inline constexpr std::array<CensusClassFields, CENSUS_CLASS_COUNT> CENSUS_CLASSES{{
    {Strategy::Attack, &GenerationStats::attackingCount, &GenerationStats::attackingAlive,
     &GenerationStats::attackingDead, &GenerationStats::attackingAveragePower},
    {Strategy::Share, &GenerationStats::sharingCount, &GenerationStats::sharingAlive,
     &GenerationStats::sharingDead, &GenerationStats::sharingAveragePower},
    {Strategy::Hoard, &GenerationStats::hoardingCount, &GenerationStats::hoardingAlive,
     &GenerationStats::hoardingDead, &GenerationStats::hoardingAveragePower},
}};

// Each class in its strategy's place, and none left without its figures.
static_assert([] {
  for (size_t c = 0; c < CENSUS_CLASSES.size(); ++c) {
    const CensusClassFields& fields = CENSUS_CLASSES[c];
    if (fields.strategy != STRATEGIES[c].strategy) return false;
    if (!fields.count || !fields.alive || !fields.dead || !fields.averagePower) return false;
  }
  return true;
}());

inline int32_t GenerationStats::survivors() const {
  int32_t living = 0;
  for (const CensusClassFields& fields : CENSUS_CLASSES) living += this->*fields.alive;
  return living;
}

// The census class that counts `hunter`, by its strategy.
const CensusClassFields& censusClassOf(const Hunter& hunter);

// Counts the hunters of each class. Requires: at least one hunter.
void takeOpeningCensus(std::span<const Hunter> hunters, GenerationStats& stats);

// Counts the living and dead of each class, their average powers and the survival rate.
void takeClosingCensus(std::span<const Hunter> hunters, GenerationStats& stats);

}  // namespace hunters
