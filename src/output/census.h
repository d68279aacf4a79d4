#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>

#include "agents/hunter.h"

// The figures of a generation's opening and closing census. A hunter's class is
// attacking if it attacks, else sharing if it shares, else hoarding.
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

// Counts the hunters of each class. Requires: at least one hunter.
void takeOpeningCensus(std::span<const Hunter> hunters, GenerationStats& stats);
void writeOpeningCensus(std::ostream& genStream, int32_t generationNumber,
                        const GenerationStats& stats);

// Counts the living and dead of each class, their average powers and the survival rate.
void takeClosingCensus(std::span<const Hunter> hunters, GenerationStats& stats);
// Writes the closing census, and the extinction line when nobody survived.
void writeClosingCensus(std::ostream& genStream, const GenerationStats& stats);
