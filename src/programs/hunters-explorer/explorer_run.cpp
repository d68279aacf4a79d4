/*
 * Runs one simulation a round at a time for the explorer page, and can return to any round already
 * run. A RunStepper does the rounds and reports to the nested Recorder, which keeps the live state
 * in live_ and adds to history_ only rounds past the frontier. Checkpoints copy the stepper and
 * live_ at positions that are multiples of the interval. goTo restores the last one at or before
 * the target and steps forward from there.
 */
#include "programs/hunters-explorer/explorer_run.h"

#include <algorithm>

#include "core/parameter_check.h"
#include "model/living_count.h"
#include "output/answers.h"
#include "output/census_rows.h"
#include "output/strategy_styles.h"

namespace hunters {

namespace {

// Whatever the world, a run keeps at least this many checkpoints and at most
// that many, so that a replay stays short and the list small.
constexpr size_t FEWEST_CHECKPOINTS = 8;
constexpr size_t MOST_CHECKPOINTS = 256;

// What a copy of the world takes: its squares, and each hunter with its table
// of met flags, a byte for every hunter.
int64_t worldBytes(const World& world) {
  const WorldShape shape = world.shape();
  const auto hunters = static_cast<int64_t>(world.hunters.size());
  // A 100 by 50 world with 20 hunters takes 5000 × 4 bytes of squares plus 20 × (sizeof(Hunter) +
  // 20).
  return int64_t{shape.width} * shape.height * static_cast<int64_t>(sizeof(int32_t)) +
         hunters * (static_cast<int64_t>(sizeof(Hunter)) + hunters);
}

}  // namespace

std::string firstRefusal(const RunParameters& parameters) {
  const std::optional<ParameterRefusal> refusal = firstOutOfBounds(parameters);
  if (!refusal) return {};
  return std::string(refusal->parameter->name) + " must be " + refusal->accepted;
}

ExplorerRun::ExplorerRun(const RunParameters& parameters, uint32_t seed, int32_t generationLimit,
                         int64_t checkpointBudget)
    : seed_(seed), generationLimit_(generationLimit) {
  stepper_.emplace(parameters, seed, recorder_);
  // max(1, ...) keeps the division defined. A world bigger than the whole budget fits 0
  // checkpoints, which the clamp raises to FEWEST_CHECKPOINTS.
  const int64_t fitting = checkpointBudget / std::max<int64_t>(1, worldBytes(stepper_->world()));
  checkpointLimit_ = std::clamp<size_t>(static_cast<size_t>(std::max<int64_t>(0, fitting)),
                                        FEWEST_CHECKPOINTS, MOST_CHECKPOINTS);
  // Position 0 is a multiple of every interval, so this checkpoint outlives every thinning and
  // goTo always has one to start from.
  keepCheckpoint();
}

bool ExplorerRun::atLimit() const {
  // Holds only at a generation's start, so step never stops a generation partway through.
  return !over() && stepper_->atGenerationStart() && generation() >= generationLimit_;
}

bool ExplorerRun::step() {
  if (over() || atLimit()) return false;
  ++position_;
  stepper_->step();
  // step raises position_ before the round and frontier_ after it, so newGround is true throughout
  // a new round. Rounds replayed after going back move neither the frontier nor the checkpoints,
  // which keeps checkpoints_ in position order.
  if (newGround()) {
    frontier_ = position_;
    if (position_ % interval_ == 0) keepCheckpoint();
  }
  return true;
}

int64_t ExplorerRun::steps(int64_t rounds) {
  int64_t run = 0;
  while (run < rounds && step()) ++run;
  return run;
}

bool ExplorerRun::goTo(int64_t position) {
  if (position < position_) {
    // The last checkpoint at or before it; the first is the empty world.
    auto after = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), position,
        [](int64_t wanted, const auto& checkpoint) { return wanted < checkpoint->position; });
    // upper_bound finds the first checkpoint past the target; the one before it is restored. For
    // any target of 0 or more, the checkpoint at 0 makes sure there is one.
    const Checkpoint& from = **std::prev(after);
    stepper_.reset();
    stepper_.emplace(from.stepper);
    // history_ is kept as it is, since a replay below the frontier adds nothing to it.
    live_ = from.carried;
    position_ = from.position;
  }
  while (position_ < position && step()) {
  }
  // False when the run ends or reaches the limit before the target; it then stays at its last
  // round.
  return position_ == position;
}

// Past the budget, every other checkpoint goes and the interval doubles: the
// checkpoints stay spread over the whole run.
void ExplorerRun::keepCheckpoint() {
  // With a limit of 8 and an interval of 64, the ninth checkpoint (at 512) doubles the interval to
  // 128. That leaves the checkpoints at 0, 128, 256, 384 and 512, and the next one comes at 640.
  checkpoints_.push_back(std::make_unique<const Checkpoint>(position_, *stepper_, live_));
  if (checkpoints_.size() <= checkpointLimit_) return;
  interval_ *= 2;
  std::erase_if(checkpoints_,
                [this](const auto& checkpoint) { return checkpoint->position % interval_ != 0; });
}

std::string ExplorerRun::rows() const {
  const World& world = stepper_->world();
  const WorldShape shape = world.shape();
  std::string text;
  // Each row takes width symbols plus one newline.
  text.reserve(static_cast<size_t>((shape.width + 1) * shape.height));
  for (int32_t y = 0; y < shape.height; ++y) {
    for (int32_t x = 0; x < shape.width; ++x) {
      text += mapSymbol(world.grid[shape.cellOf(x, y)], world.hunters);
    }
    text += '\n';
  }
  return text;
}

StrategyCounts ExplorerRun::living() const { return countLiving(stepper_->world()).byStrategy; }

SquareContents ExplorerRun::squareAt(int32_t x, int32_t y) const {
  const World& world = stepper_->world();
  // A square holds CELL_EMPTY, CELL_FOOD or a hunter's index into world.hunters.
  const int32_t cell = world.grid[world.shape().cellOf(x, y)];
  if (cell == CELL_EMPTY) return {};
  // Every food square reports the parameters' foodValue.
  if (cell == CELL_FOOD) return {SquareContents::Kind::Food, parameters().foodValue, -1};
  return {SquareContents::Kind::Hunter, 0, cell};
}

std::vector<RoundFacts> ExplorerRun::takeRoundFacts() {
  std::vector<RoundFacts> taken;
  // The swap leaves untaken empty, so each round's facts are handed out only once.
  taken.swap(history_.untaken);
  return taken;
}

std::vector<RoundFacts> ExplorerRun::roundFactsSoFar() const {
  struct Collector final : RoundFactsRecorder {
    void roundEnded(int32_t generation, int32_t round, const World& world) override {
      RoundFactsRecorder::roundEnded(generation, round, world);
      all.push_back(facts());
    }
    std::vector<RoundFacts> all;
  };
  Collector collector;
  // A fresh stepper with its own collector leaves this run's state untouched, at the cost of
  // position_ rounds on each call.
  RunStepper replay(parameters(), seed_, collector);
  for (int64_t i = 0; i < position_; ++i) replay.step();
  return collector.all;
}

size_t ExplorerRun::censusCount() const {
  const auto& closedAt = history_.closedAt;
  // closedAt only grows with the frontier, so it stays sorted. After going back, the later
  // censuses stay stored but are not counted.
  return static_cast<size_t>(std::upper_bound(closedAt.begin(), closedAt.end(), position_) -
                             closedAt.begin());
}

std::string ExplorerRun::censusTable() const {
  std::string table = censusHeaderRow() + "\n";
  const std::string runColumns = runColumnsText({}, seed_, parameters());
  for (size_t i = 0; i < censusCount(); ++i) appendCensusRow(table, runColumns, census(i));
  return table;
}

std::string ExplorerRun::answers() const {
  RunParameters answered = parameters();
  // The delay is set to 0 so that the replay does not pause.
  answered.sleepDelay = 0;
  return answersText(answered, '\n');
}

void ExplorerRun::Recorder::runStarted(const RunParameters& parameters, uint32_t seed,
                                       const World& world) {
  run.live_.facts.runStarted(parameters, seed, world);
}

void ExplorerRun::Recorder::generationSetUp(int32_t generation, SetUpStage stage,
                                            const World& world) {
  run.live_.facts.generationSetUp(generation, stage, world);
}

void ExplorerRun::Recorder::openingCensus(int32_t, const GenerationStats& stats) {
  // Kept until closingCensus pairs it with the closing figures.
  run.live_.opening = stats;
}

void ExplorerRun::Recorder::roundStarted(int32_t generation, int32_t round) {
  run.live_.facts.roundStarted(generation, round);
  // Cleared at each round's start, so meetings holds only the round on show.
  run.live_.meetings.clear();
}

void ExplorerRun::Recorder::encounter(const Encounter& encounter) {
  run.live_.facts.encounter(encounter);
  run.live_.meetings.push_back(encounter);
}

void ExplorerRun::Recorder::roundEnded(int32_t generation, int32_t round, const World& world) {
  run.live_.facts.roundEnded(generation, round, world);
  // live_ follows every round, replayed or new, so a checkpoint copies it whole; history_ takes
  // each round once, the first time it is run.
  if (run.newGround()) run.history_.untaken.push_back(run.live_.facts.facts());
}

void ExplorerRun::Recorder::closingCensus(int32_t generation, const GenerationStats& stats) {
  if (!run.newGround()) return;
  run.history_.censuses.push_back({generation, run.live_.opening, stats});
  // The census counts as closed from this position, the rounds run when its generation ended.
  run.history_.closedAt.push_back(run.position_);
}

}  // namespace hunters
