#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "agents/encounters.h"
#include "agents/strategy.h"
#include "model/run_observer.h"

namespace hunters {

// What one round did: the measures of the lab's rounds table, which the
// explorer's charts draw too.
struct RoundFacts {
  int64_t generation = 0;
  int64_t round = 0;
  // The living by strategy at its end, as the map shows them, undecided apart.
  std::array<int64_t, STRATEGIES.size()> alive{};
  int64_t deaths = 0;                                       // hunters that died in it
  std::array<int64_t, ENCOUNTER_OUTCOME_COUNT> meetings{};  // by outcome
  int64_t foodTaken = 0;   // by attacking winners: may be less than nothing
  int64_t foodEaten = 0;   // from the grid
  int64_t foodOnGrid = 0;  // at its end
  int64_t foodHeld = 0;    // by the living at its end: may be less than nothing
};

// One measure of a round: its column's name in the rounds table, whether it
// may be less than nothing, and its value.
struct RoundMeasure {
  std::string name;
  bool mayBeNegative;
  std::function<int64_t(const RoundFacts&)> value;
};

// The measures of a round, in the rounds table's order.
const std::vector<RoundMeasure>& roundMeasures();

// Works out the facts of each round from a run's events; facts() holds those
// of the round that ended last. Copyable, so that a run's state can be kept.
class RoundFactsRecorder : public RunObserver {
 public:
  void runStarted(const RunParameters& parameters, uint32_t seed, const World& world) override;
  void generationSetUp(int32_t generation, SetUpStage stage, const World& world) override;
  void roundStarted(int32_t generation, int32_t round) override;
  void encounter(const Encounter& encounter) override;
  void roundEnded(int32_t generation, int32_t round, const World& world) override;

  const RoundFacts& facts() const { return facts_; }

 private:
  int32_t foodValue_ = 0;
  int64_t aliveBefore_ = 0;
  int64_t foodCellsBefore_ = 0;
  RoundFacts facts_;
};

}  // namespace hunters
