/*
 * Fills a generation's GenerationStats by walking CENSUS_CLASSES and reaching each class's figures
 * through its member pointers. The opening census counts each class's hunters; the closing census,
 * after the rounds, counts the living and the dead, averages power and sets the survival rate.
 */
#include "model/census.h"

#include <array>

namespace hunters {

const CensusClassFields& censusClassOf(const Hunter& hunter) {
  // A strategy's row names the strategy it is counted as, and that strategy's index picks the
  // census class.
  return CENSUS_CLASSES[strategyIndex(strategyRow(hunter.strategy()).countedAs)];
}

void takeOpeningCensus(std::span<const Hunter> hunters, GenerationStats& stats) {
  for (const CensusClassFields& fields : CENSUS_CLASSES) stats.*fields.count = 0;
  for (const Hunter& hunter : hunters) ++(stats.*censusClassOf(hunter).count);
}

void takeClosingCensus(std::span<const Hunter> hunters, GenerationStats& stats) {
  // Powers stay within 0..32767, so these sums cannot overflow; 64 bits keep that obvious.
  std::array<int64_t, CENSUS_CLASSES.size()> classPower{};
  int64_t totalPower = 0;
  for (const CensusClassFields& fields : CENSUS_CLASSES)
    stats.*fields.alive = stats.*fields.dead = 0;
  for (const Hunter& hunter : hunters) {
    const CensusClassFields& fields = censusClassOf(hunter);
    totalPower += hunter.getPower();
    classPower[strategyIndex(fields.strategy)] += hunter.getPower();
    ++(stats.*(hunter.isAlive() ? fields.alive : fields.dead));
  }
  const auto hunterCount = static_cast<int64_t>(hunters.size());
  stats.overallAveragePower = static_cast<int32_t>(totalPower / hunterCount);
  for (const CensusClassFields& fields : CENSUS_CLASSES) {
    const int64_t sum = classPower[strategyIndex(fields.strategy)];
    const int32_t members = stats.*fields.alive + stats.*fields.dead;
    // Averages truncate: powers 10, 20 and 33 give 63 / 3 = 21. A class with no members has a sum
    // of 0, so its average is 0.
    stats.*fields.averagePower = static_cast<int32_t>(members > 0 ? sum / members : sum);
  }
  // Survivors over all hunters, as a percentage: 3 living of 4 gives 75.0.
  stats.survivalRate =
      static_cast<double>(stats.survivors()) / static_cast<double>(hunterCount) * 100.0;
}

}  // namespace hunters
