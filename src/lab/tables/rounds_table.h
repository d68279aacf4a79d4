#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lab/tables/row_spool.h"
#include "lab/tables/table_columns.h"
#include "model/run_observer.h"
#include "output/census_rows.h"
#include "output/round_facts.h"

namespace hunters {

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
  RoundFactsRecorder facts_;
};

}  // namespace hunters
