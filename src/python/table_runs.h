#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lab/tables/table_kinds.h"
#include "model/run_observer.h"
#include "model/simulation.h"

namespace hunters {

// A table the module offers, by the name it has in Python.
struct ModuleTable {
  const char* name;
  TableKind kind;
};

// Every table the module offers, the census first.
const std::vector<ModuleTable>& moduleTables();

// What a column of a table holds, as Python reads it back: "count",
// "integer", "flag", "optional_count", "share", "rate" or "strategy".
struct ColumnKind {
  std::string name;
  std::string holds;
};

// The columns of a table of `kind`, in order, the run's own first.
std::vector<ColumnKind> columnsOf(TableKind kind);

// One run's tables, each the CSV text the lab writes for it (header and
// rows), or nothing when `stopRequested` stopped the run. `extra` hears the
// run beside the tables' writers.
struct RunTables {
  std::vector<std::string> texts;
  bool stopped = false;
};
RunTables runIntoTables(const RunParameters& parameters, uint32_t seed,
                        const std::vector<TableKind>& kinds, RunEnding ending, RunObserver& extra,
                        const StopRequest& stopRequested);

}  // namespace hunters
