#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "agents/strategy.h"
#include "core/run_parameters.h"
#include "model/run_observer.h"
#include "model/simulation.h"
#include "output/census_columns.h"

namespace hunters {

// The hunters on the map after a round, by strategy in the order of Strategy.
struct RoundLiving {
  int32_t generation = 0;
  int32_t round = 0;
  StrategyCounts living{};
};

// The first value out of its bounds (firstOutOfBounds), as the page says it:
// "hunters must be 1 to 160 with this world"; empty when every value is in bounds.
std::string firstRefusal(const RunParameters& parameters);

// One run as the explorer page shows it, taken a round at a time: the map of
// the moment, the living of every round for the charts, and each generation's
// census for the charts and the census table.
// Requires: firstRefusal(parameters) is empty.
class ExplorerRun final {
 public:
  ExplorerRun(const RunParameters& parameters, uint32_t seed);
  ExplorerRun(const ExplorerRun&) = delete;
  ExplorerRun& operator=(const ExplorerRun&) = delete;

  // Runs the next round; false, doing nothing, once the run is over.
  bool step() { return stepper_.step(); }
  // Runs up to `rounds` rounds; returns how many ran.
  int32_t steps(int32_t rounds);
  bool over() const { return stepper_.over(); }
  // The generation and round of the map; 0 and 0 for the empty world.
  int32_t generation() const { return stepper_.generation(); }
  int32_t round() const { return stepper_.round(); }
  uint32_t seed() const { return seed_; }

  // The map's rows as the console draws them, each ended by a newline.
  std::string rows() const;
  // The hunters on the map now, by strategy.
  StrategyCounts living() const;
  // The living of each round run since the last call, oldest first.
  std::vector<RoundLiving> takeRoundLiving();
  // The census of each generation closed so far.
  const std::vector<GenerationCensus>& censuses() const { return recorder_.censuses; }
  // Those censuses as the lab's census table, header first: run 0, repetition 0.
  std::string censusTable() const;
  // The sixteen answers that replay the run with hunters, no delay, one a line.
  std::string answers() const;

 private:
  struct Recorder final : RunObserver {
    void openingCensus(int32_t generation, const GenerationStats& stats) override;
    void closingCensus(int32_t generation, const GenerationStats& stats) override;
    void roundEnded(int32_t generation, int32_t round, const World& world) override;

    GenerationStats opening;
    std::vector<GenerationCensus> censuses;  // of the generations closed
    std::vector<RoundLiving> roundLiving;
  };

  uint32_t seed_;
  Recorder recorder_;  // before the stepper, which tells it the run's start
  RunStepper stepper_;
};

}  // namespace hunters
