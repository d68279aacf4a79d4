/*
 * Turns a run's events into the per-round figures of the rounds table, and names those figures as
 * columns. The recorder keeps the living count and food-cell count from the last set-up stage or
 * round. Each roundEnded then gets deaths and food eaten as differences from those counts.
 * roundStarted resets only meetings and food taken, since encounters add to them during the round.
 * roundMeasures builds the column list once, in a fixed order: generation, round, alive per
 * strategy, deaths, meetings per outcome, then the four food measures.
 */
#include "output/round_facts.h"

#include <algorithm>

#include "model/living_count.h"

namespace hunters {

namespace {

// The meetings' columns, in the order of EncounterOutcome.
constexpr std::array<const char*, ENCOUNTER_OUTCOME_COUNT> MEETING_COLUMNS{
    "meetings_fight", "meetings_sharing", "meetings_nothing"};

std::vector<RoundMeasure> makeMeasures() {
  std::vector<RoundMeasure> measures{
      {"generation", false, [](const RoundFacts& f) { return f.generation; }},
      {"round", false, [](const RoundFacts& f) { return f.round; }},
  };
  for (const StrategyRow& row : STRATEGIES) {
    const size_t s = strategyIndex(row.strategy);
    measures.push_back(
        {std::string("alive_") + row.name, false, [s](const RoundFacts& f) { return f.alive[s]; }});
  }
  measures.push_back({"deaths", false, [](const RoundFacts& f) { return f.deaths; }});
  for (size_t o = 0; o < MEETING_COLUMNS.size(); ++o) {
    measures.push_back(
        {MEETING_COLUMNS[o], false, [o](const RoundFacts& f) { return f.meetings[o]; }});
  }
  measures.insert(measures.end(),
                  {
                      {"food_taken", true, [](const RoundFacts& f) { return f.foodTaken; }},
                      {"food_eaten", false, [](const RoundFacts& f) { return f.foodEaten; }},
                      {"food_on_grid", false, [](const RoundFacts& f) { return f.foodOnGrid; }},
                      {"food_held", true, [](const RoundFacts& f) { return f.foodHeld; }},
                  });
  return measures;
}

}  // namespace

const std::vector<RoundMeasure>& roundMeasures() {
  // Built on the first call and kept for the program's life. A function-local static is
  // initialized only once, even when threads race to it.
  static const std::vector<RoundMeasure> measures = makeMeasures();
  return measures;
}

void RoundFactsRecorder::runStarted(const RunParameters& parameters, uint32_t, const World&) {
  foodValue_ = parameters.foodValue;
}

// Each stage of the set-up may place hunters or food: the last one seen holds both.
void RoundFactsRecorder::generationSetUp(int32_t, SetUpStage, const World& world) {
  aliveBefore_ = countLiving(world).total();
  foodCellsBefore_ = world.grid.foodCount();
}

void RoundFactsRecorder::roundStarted(int32_t, int32_t) {
  facts_.meetings = {};
  facts_.foodTaken = 0;
}

void RoundFactsRecorder::encounter(const Encounter& encounter) {
  ++facts_.meetings[static_cast<size_t>(encounter.outcome)];
  facts_.foodTaken += encounter.loot;
}

void RoundFactsRecorder::roundEnded(int32_t generation, int32_t round, const World& world) {
  facts_.generation = generation;
  facts_.round = round;
  const LivingCounts counted = countLiving(world);
  std::copy(counted.byStrategy.begin(), counted.byStrategy.end(), facts_.alive.begin());
  facts_.foodHeld = 0;
  for (const Hunter& hunter : world.hunters) {
    if (hunter.isAlive()) facts_.foodHeld += hunter.getFood();
  }
  const int64_t living = counted.total();
  const int64_t foodCells = world.grid.foodCount();
  facts_.deaths = aliveBefore_ - living;
  // Food on the grid is counted in cells and turned into food by the run's foodValue. For example,
  // 10 cells before and 7 after with foodValue 5 gives foodEaten 15 and foodOnGrid 35.
  facts_.foodEaten = (foodCellsBefore_ - foodCells) * foodValue_;
  facts_.foodOnGrid = foodCells * foodValue_;
  // These become the next round's baseline. Without this step, deaths and food eaten would be
  // counted from the set-up instead of from the previous round.
  aliveBefore_ = living;
  foodCellsBefore_ = foodCells;
}

}  // namespace hunters
