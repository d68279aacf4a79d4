#include "model/census.h"

#include <array>

namespace hunters {

using Stats = GenerationStats;

const CensusClassFields CENSUS_CLASSES[3] = {
    {CensusClass::Attacking, "attacking", &Stats::attackingCount, &Stats::attackingAlive,
     &Stats::attackingDead, &Stats::attackingAveragePower},
    {CensusClass::Sharing, "sharing", &Stats::sharingCount, &Stats::sharingAlive,
     &Stats::sharingDead, &Stats::sharingAveragePower},
    {CensusClass::Hoarding, "hoarding", &Stats::hoardingCount, &Stats::hoardingAlive,
     &Stats::hoardingDead, &Stats::hoardingAveragePower},
};

CensusClass censusClassOf(const Hunter& hunter) {
  switch (hunter.strategy()) {
    case Strategy::Attack:
      return CensusClass::Attacking;
    case Strategy::Share:
      return CensusClass::Sharing;
    case Strategy::Hoard:
    case Strategy::Undecided:
      break;
  }
  return CensusClass::Hoarding;
}

namespace {

const CensusClassFields& fieldsOf(const Hunter& hunter) {
  return CENSUS_CLASSES[static_cast<size_t>(censusClassOf(hunter))];
}

}  // namespace

void takeOpeningCensus(std::span<const Hunter> hunters, GenerationStats& stats) {
  for (const CensusClassFields& fields : CENSUS_CLASSES) stats.*fields.count = 0;
  for (const Hunter& hunter : hunters) ++(stats.*fieldsOf(hunter).count);
}

void takeClosingCensus(std::span<const Hunter> hunters, GenerationStats& stats) {
  // Powers stay within 0..32767, so these sums cannot overflow; 64 bits keep that obvious.
  std::array<int64_t, 3> classPower{};
  int64_t totalPower = 0;
  for (const CensusClassFields& fields : CENSUS_CLASSES)
    stats.*fields.alive = stats.*fields.dead = 0;
  for (const Hunter& hunter : hunters) {
    const CensusClassFields& fields = fieldsOf(hunter);
    totalPower += hunter.getPower();
    classPower[static_cast<size_t>(fields.censusClass)] += hunter.getPower();
    ++(stats.*(hunter.isAlive() ? fields.alive : fields.dead));
  }
  const auto hunterCount = static_cast<int64_t>(hunters.size());
  stats.overallAveragePower = static_cast<int32_t>(totalPower / hunterCount);
  for (const CensusClassFields& fields : CENSUS_CLASSES) {
    const int64_t sum = classPower[static_cast<size_t>(fields.censusClass)];
    const int32_t members = stats.*fields.alive + stats.*fields.dead;
    stats.*fields.averagePower = static_cast<int32_t>(members > 0 ? sum / members : sum);
  }
  stats.survivalRate =
      static_cast<double>(stats.survivors()) / static_cast<double>(hunterCount) * 100.0;
}

}  // namespace hunters
