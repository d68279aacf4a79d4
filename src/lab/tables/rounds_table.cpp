#include "lab/tables/rounds_table.h"

#include <algorithm>

#include "model/living_count.h"

namespace hunters {

namespace {

// The meetings' columns, in the order of EncounterOutcome.
constexpr std::array<const char*, ENCOUNTER_OUTCOME_COUNT> MEETING_COLUMNS{
    "meetings_fight", "meetings_sharing", "meetings_nothing"};

std::vector<RoundsColumn> makeColumns() {
  using Type = ColumnType;
  std::vector<RoundsColumn> columns{
      {"generation", Type::Count, [](const RoundFacts& f) { return f.generation; }},
      {"round", Type::Count, [](const RoundFacts& f) { return f.round; }},
  };
  for (const StrategyRow& row : STRATEGIES) {
    const size_t s = strategyIndex(row.strategy);
    columns.push_back({std::string("alive_") + row.name, Type::Count,
                       [s](const RoundFacts& f) { return f.alive[s]; }});
  }
  columns.push_back({"deaths", Type::Count, [](const RoundFacts& f) { return f.deaths; }});
  for (size_t o = 0; o < MEETING_COLUMNS.size(); ++o) {
    columns.push_back(
        {MEETING_COLUMNS[o], Type::Count, [o](const RoundFacts& f) { return f.meetings[o]; }});
  }
  columns.insert(
      columns.end(),
      {
          {"food_taken", Type::Integer, [](const RoundFacts& f) { return f.foodTaken; }},
          {"food_eaten", Type::Count, [](const RoundFacts& f) { return f.foodEaten; }},
          {"food_on_grid", Type::Count, [](const RoundFacts& f) { return f.foodOnGrid; }},
          {"food_held", Type::Integer, [](const RoundFacts& f) { return f.foodHeld; }},
      });
  return columns;
}

}  // namespace

const std::vector<RoundsColumn>& roundsColumns() {
  static const std::vector<RoundsColumn> columns = makeColumns();
  return columns;
}

const std::string ROUNDS_HEADER = headerWith(runColumnsHeader(), roundsColumns());

void RoundsTable::runStarted(const RunParameters& parameters, uint32_t seed, const World&) {
  runColumns_ = runColumnsText(label_, seed, parameters);
  foodValue_ = parameters.foodValue;
}

// Each stage of the set-up may place hunters or food: the last one seen holds both.
void RoundsTable::generationSetUp(int32_t, SetUpStage, const World& world) {
  aliveBefore_ = countLiving(world).total();
  foodCellsBefore_ = world.grid.foodCount();
}

void RoundsTable::roundStarted(int32_t, int32_t) {
  facts_.meetings = {};
  facts_.foodTaken = 0;
}

void RoundsTable::encounter(const Encounter& encounter) {
  ++facts_.meetings[static_cast<size_t>(encounter.outcome)];
  facts_.foodTaken += encounter.loot;
}

void RoundsTable::roundEnded(int32_t generation, int32_t round, const World& world) {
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
  facts_.foodEaten = (foodCellsBefore_ - foodCells) * foodValue_;
  facts_.foodOnGrid = foodCells * foodValue_;
  row_ = runColumns_;
  for (const RoundsColumn& column : roundsColumns()) {
    appendNumber(row_, column.value(facts_));
    row_ += ',';
  }
  row_.back() = '\n';
  rows_.append(row_);
  aliveBefore_ = living;
  foodCellsBefore_ = foodCells;
}

}  // namespace hunters
