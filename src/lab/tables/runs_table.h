#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lab/tables/row_spool.h"
#include "lab/tables/table_columns.h"
#include "model/census.h"
#include "model/run_observer.h"
#include "output/census_rows.h"

namespace hunters {

// How a run ended, as the runs table tells it.
struct RunFacts {
  int32_t generationsRun = 0;
  bool extinct = false;  // its last generation left nobody alive
  // The first generation whose closing census had every living hunter in one
  // census class, and that class; 0 and none when none did.
  int32_t fixationGeneration = 0;
  std::optional<size_t> fixedClass;
  // The census class with strictly the most living hunters in the latest
  // closing census that had one, and the last generation whose closing census
  // gave the lead to another class than that before it (0 when none did).
  std::optional<size_t> majority;
  int32_t lastMajorityChange = 0;
  GenerationStats last;  // the last closing census
};

// One column of the runs table after the run's own: its name, what it holds,
// and its text for a run.
struct RunsColumn {
  std::string name;
  ColumnType type;
  std::function<std::string(const RunFacts&)> text;
};

// The runs table's columns after the run's own, in order: one CSV row per run.
// Each census class's share of the living is a fraction of 1 in the shortest
// form that reads back as the same double, empty when nobody lived.
const std::vector<RunsColumn>& runsColumns();

extern const std::string RUNS_HEADER;  // without its newline

// Adds the row of one run to `rows` as it ends.
class RunsTable final : public RunObserver {
 public:
  RunsTable(RunLabel label, RowSpool& rows) : label_(label), rows_(rows) {}

  void runStarted(const RunParameters& parameters, uint32_t seed, const World&) override;
  void closingCensus(int32_t generation, const GenerationStats& stats) override;
  void runEnded(const RunEnd& end) override;

 private:
  RunLabel label_;
  RowSpool& rows_;
  std::string runColumns_;
  RunFacts facts_;
};

}  // namespace hunters
