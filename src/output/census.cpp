/*
 * Takes and writes a generation's two censuses, by strategy class. CLASSES ties each class name to
 * its four GenerationStats members, so every loop handles the three classes alike through member
 * pointers, and classOf picks a hunter's entry. The take functions fill a GenerationStats from the
 * hunters; the write functions print only what the matching take stored.
 */
#include "output/census.h"

#include <array>

#include "output/line.h"

namespace {

using Stats = GenerationStats;

// Where each strategy class keeps its figures, in the order the report lists them.
struct ClassFields {
  const char* name;
  int32_t Stats::*count;
  int32_t Stats::*alive;
  int32_t Stats::*dead;
  int32_t Stats::*averagePower;
};

// The order here is the report's order, and takeClosingCensus uses each entry's position to index
// its power sums.
constexpr std::array<ClassFields, 3> CLASSES{{
    {"attacking", &Stats::attackingCount, &Stats::attackingAlive, &Stats::attackingDead,
     &Stats::attackingAveragePower},
    {"sharing", &Stats::sharingCount, &Stats::sharingAlive, &Stats::sharingDead,
     &Stats::sharingAveragePower},
    {"hoarding", &Stats::hoardingCount, &Stats::hoardingAlive, &Stats::hoardingDead,
     &Stats::hoardingAveragePower},
}};

const ClassFields& classOf(const Hunter& hunter) {
  // The tests run in this order, so a hunter that both attacks and shares counts as attacking.
  if (hunter.isAttacking()) return CLASSES[0];
  if (hunter.isSharing()) return CLASSES[1];
  return CLASSES[2];
}

}  // namespace

void takeOpeningCensus(std::span<const Hunter> hunters, GenerationStats& stats) {
  // Only the counts are reset here; the closing figures keep whatever they held.
  for (const ClassFields& fields : CLASSES) stats.*fields.count = 0;
  for (const Hunter& hunter : hunters) ++(stats.*classOf(hunter).count);
}

void writeOpeningCensus(std::ostream& genStream, int32_t generationNumber,
                        const GenerationStats& stats) {
  (Line() << "***Generation " << generationNumber << "***").writeTo(genStream);
  writeLine(genStream, "Stategies at beginning");
  writeLine(genStream, "----------------------");
  for (const ClassFields& fields : CLASSES) {
    (Line() << "Number of Agents " << fields.name << ": " << stats.*fields.count)
        .writeTo(genStream);
  }
  writeLine(genStream, "");
}

void takeClosingCensus(std::span<const Hunter> hunters, GenerationStats& stats) {
  // Powers stay within 0..32767, so these sums cannot overflow; 64 bits keep that obvious.
  std::array<int64_t, CLASSES.size()> classPower{};
  int64_t totalPower = 0;
  for (const ClassFields& fields : CLASSES) stats.*fields.alive = stats.*fields.dead = 0;
  for (const Hunter& hunter : hunters) {
    const ClassFields& fields = classOf(hunter);
    totalPower += hunter.getPower();
    // classOf returns an element of CLASSES, so this pointer difference is that class's index.
    classPower[&fields - CLASSES.data()] += hunter.getPower();
    ++(stats.*(hunter.isAlive() ? fields.alive : fields.dead));
  }
  const auto hunterCount = static_cast<int64_t>(hunters.size());
  // Integer division truncates: a total power of 35 over 4 hunters gives 8.
  stats.overallAveragePower = static_cast<int32_t>(totalPower / hunterCount);
  for (size_t c = 0; c < CLASSES.size(); ++c) {
    const ClassFields& fields = CLASSES[c];
    const int32_t members = stats.*fields.alive + stats.*fields.dead;
    stats.*fields.averagePower =
        static_cast<int32_t>(members > 0 ? classPower[c] / members : classPower[c]);
  }
  // A percentage: 3 survivors among 4 hunters give 75.
  stats.survivalRate =
      static_cast<double>(stats.survivors()) / static_cast<double>(hunterCount) * 100.0;
}

void writeClosingCensus(std::ostream& genStream, const GenerationStats& stats) {
  writeLine(genStream, "Stategies at end");
  writeLine(genStream, "----------------------");
  for (const ClassFields& fields : CLASSES) {
    (Line() << "Number of Agents " << fields.name << ": "
            << stats.*fields.alive + stats.*fields.dead << " (Alive: " << stats.*fields.alive
            << ", Dead: " << stats.*fields.dead
            << ") (Average Power: " << stats.*fields.averagePower << ')')
        .writeTo(genStream);
  }
  (Line() << "Overall Average Power: " << stats.overallAveragePower).writeTo(genStream);
  (Line() << "Total Survival Rate: " << stats.survivalRate << '%').writeTo(genStream);
  writeLine(genStream, "");
  writeLine(genStream, "");
  // Survivors are the living of all three classes, so this line appears only when every hunter is
  // dead.
  if (stats.survivors() < 1) {
    writeLine(genStream, "Simulation ended due to total extinction of all agents.");
  }
}
