#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "agents/encounters.h"
#include "agents/strategy.h"
#include "lab/tables/row_spool.h"
#include "lab/tables/table_columns.h"
#include "model/run_observer.h"
#include "output/census_rows.h"

namespace hunters {

// What one round did, as the rounds table tells it.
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

// One column of the rounds table after the run's own: its name, what it
// holds, and where its value comes from.
struct RoundsColumn {
  std::string name;
  ColumnType type;
  std::function<int64_t(const RoundFacts&)> value;
};

// The rounds table's columns after the run's own, in order: one CSV row per
// run, generation and round. Whole numbers only.
const std::vector<RoundsColumn>& roundsColumns();

extern const std::string ROUNDS_HEADER;  // without its newline

// Adds the rows of one run to `rows`, one per round as it ends.
class RoundsTable final : public RunObserver {
 public:
  RoundsTable(RunLabel label, RowSpool& rows) : label_(label), rows_(rows) {}

  void runStarted(const RunParameters& parameters, uint32_t seed, const World&) override;
  void generationSetUp(int32_t generation, SetUpStage stage, const World& world) override;
  void roundStarted(int32_t generation, int32_t round) override;
  void encounter(const Encounter& encounter) override;
  void roundEnded(int32_t generation, int32_t round, const World& world) override;

 private:
  RunLabel label_;
  RowSpool& rows_;
  std::string runColumns_;
  std::string row_;
  int32_t foodValue_ = 0;
  int64_t aliveBefore_ = 0;
  int64_t foodCellsBefore_ = 0;
  RoundFacts facts_;
};

}  // namespace hunters
