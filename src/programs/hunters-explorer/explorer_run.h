#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agents/encounters.h"
#include "agents/strategy.h"
#include "core/run_parameters.h"
#include "model/run_observer.h"
#include "model/simulation.h"
#include "output/census_columns.h"
#include "output/round_facts.h"

namespace hunters {

// The page keeps the census of every generation for its table and charts, so
// a run goes no further than this many.
inline constexpr int32_t EXPLORER_GENERATION_LIMIT = 1000000;

// What the checkpoints of one run may take together, in bytes of worlds.
inline constexpr int64_t CHECKPOINT_BUDGET = int64_t{48} << 20;

// The first value out of its bounds (firstOutOfBounds), as the page says it:
// "hunters must be 1 to 160 with this world"; empty when every value is in bounds.
std::string firstRefusal(const RunParameters& parameters);

// What stands on one square, for the inspector.
struct SquareContents {
  enum class Kind { Empty, Food, Hunter };
  Kind kind = Kind::Empty;
  int32_t food = 0;  // a food square's value
  int32_t hunter = -1;
};

// One run as the explorer page shows it, taken a round at a time, with the
// map of the moment, the facts of every round as the lab's rounds table has
// them, each generation's census, and the meetings of the round on show.
// It can go back to any round run so far: it replays from the nearest of the
// checkpoints it keeps, and a replay gives the same rounds again.
// Requires: firstRefusal(parameters) is empty.
class ExplorerRun final {
 public:
  ExplorerRun(const RunParameters& parameters, uint32_t seed,
              int32_t generationLimit = EXPLORER_GENERATION_LIMIT,
              int64_t checkpointBudget = CHECKPOINT_BUDGET);
  ExplorerRun(const ExplorerRun&) = delete;
  ExplorerRun& operator=(const ExplorerRun&) = delete;

  // Runs the next round; false, doing nothing, once the run is over or would
  // open a generation past the limit.
  bool step();
  // Runs up to `rounds` rounds; returns how many ran.
  int64_t steps(int64_t rounds);
  bool over() const { return stepper_->over(); }
  // The run stopped at the generation limit before its end.
  bool atLimit() const;
  // The generation and round of the map; 0 and 0 for the empty world.
  int32_t generation() const { return stepper_->generation(); }
  int32_t round() const { return stepper_->round(); }
  uint32_t seed() const { return seed_; }
  const RunParameters& parameters() const { return stepper_->parameters(); }

  // The rounds run to the map on show, and the most run so far.
  int64_t position() const { return position_; }
  int64_t frontier() const { return frontier_; }
  // Goes to the map after `position` rounds, back or forward, running rounds
  // past the frontier as needed; false (staying at the end) when the run ends first.
  bool goTo(int64_t position);
  // How many checkpoints are kept now, and every how many rounds.
  size_t checkpointCount() const { return checkpoints_.size(); }
  int64_t checkpointInterval() const { return interval_; }

  // The map's rows as the console draws them, each ended by a newline.
  std::string rows() const;
  // The hunters on the map now, by strategy.
  StrategyCounts living() const;
  // What stands on square (x, y). Requires: inside the world.
  SquareContents squareAt(int32_t x, int32_t y) const;
  const Hunter& hunter(int32_t index) const { return stepper_->world().hunters[index]; }
  // The meetings of the round on show, in the order they were settled.
  const std::vector<Encounter>& meetings() const { return live_.meetings; }

  // The facts of each round run past the frontier since the last call, oldest first.
  std::vector<RoundFacts> takeRoundFacts();
  // The facts of every round up to the map on show, found again by a replay
  // from the start (the run keeps no such list, so that memory stays bounded).
  std::vector<RoundFacts> roundFactsSoFar() const;
  // The censuses of the generations closed up to the map on show.
  size_t censusCount() const;
  const GenerationCensus& census(size_t index) const { return history_.censuses[index]; }
  // Those censuses as the lab's census table, header first: run 0, repetition 0.
  std::string censusTable() const;
  // The sixteen answers that replay the run with hunters, no delay, one a line.
  std::string answers() const;

 private:
  // What the observer carries from round to round: kept with each checkpoint.
  struct Carried {
    GenerationStats opening;
    RoundFactsRecorder facts;
    std::vector<Encounter> meetings;  // of the round that ended last
  };
  // What the run has found so far, up to the frontier.
  struct History {
    std::vector<GenerationCensus> censuses;
    std::vector<int64_t> closedAt;  // the position at which each census closed
    std::vector<RoundFacts> untaken;
  };
  struct Recorder final : RunObserver {
    explicit Recorder(ExplorerRun& owner) : run(owner) {}
    void runStarted(const RunParameters& parameters, uint32_t seed, const World& world) override;
    void generationSetUp(int32_t generation, SetUpStage stage, const World& world) override;
    void openingCensus(int32_t generation, const GenerationStats& stats) override;
    void roundStarted(int32_t generation, int32_t round) override;
    void encounter(const Encounter& encounter) override;
    void roundEnded(int32_t generation, int32_t round, const World& world) override;
    void closingCensus(int32_t generation, const GenerationStats& stats) override;
    ExplorerRun& run;
  };
  struct Checkpoint {
    Checkpoint(int64_t at, const RunStepper& state, const Carried& carriedThen)
        : position(at), stepper(state), carried(carriedThen) {}
    int64_t position;
    RunStepper stepper;
    Carried carried;
  };

  bool newGround() const { return position_ > frontier_; }
  void keepCheckpoint();

  uint32_t seed_;
  int32_t generationLimit_;
  size_t checkpointLimit_ = 0;
  int64_t interval_ = 64;
  int64_t position_ = 0;
  int64_t frontier_ = 0;
  Carried live_;
  History history_;
  Recorder recorder_{*this};  // before the stepper, which tells it the run's start
  // Restored by copying a checkpoint's: every copy tells recorder_, of this run.
  std::optional<RunStepper> stepper_;
  std::vector<std::unique_ptr<const Checkpoint>> checkpoints_;  // by position
};

}  // namespace hunters
