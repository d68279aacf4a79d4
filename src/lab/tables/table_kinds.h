#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lab/tables/census_file.h"
#include "lab/tables/census_table.h"
#include "lab/tables/row_spool.h"
#include "model/run_observer.h"
#include "model/simulation.h"

namespace hunters {

// The three tables a run or sweep may write: the census (a row a generation),
// the rounds (a row a round) and the runs (a row a run). All begin their rows
// with the run's number, repetition, seed and parameters, and all are read
// back alike, run by run, for resuming, sorting and merging.
enum class TableKind { Census, Rounds, Runs };

const std::string& headerOf(TableKind kind);
// Which table a header line begins; nothing for none.
std::optional<TableKind> kindOfHeader(std::string_view header);

// Calls `visit` with the runs of a table of `kind`, one at a time, in the order
// they stand in it. A run is complete when it holds every row the run wrote:
// every generation (census), every round of them (rounds), its one row (runs).
// Reading stops at the first line that is not a whole row of that table.
TableScanEnd scanTableOf(TableKind kind, std::istream& table,
                         const std::function<void(const RunBlock&)>& visit,
                         RunEnding ending = RunEnding::Generations);
// The same for a file; a UsageError when it cannot be read.
TableScanEnd scanTableFileOf(TableKind kind, const std::filesystem::path& file,
                             const std::function<void(const RunBlock&)>& visit,
                             RunEnding ending = RunEnding::Generations);

// The observer that writes a run's rows of a table of `kind` into `rows`.
std::unique_ptr<RunObserver> tableWriter(TableKind kind, RunLabel label, RowSpool& rows);

// The model's end rule for runs that end as `ending` says; none for Generations.
// It counts the generations of its run: one rule for each run.
EndRule endRuleOf(RunEnding ending);

// "census table", "rounds table", "runs table".
std::string tableName(TableKind kind);

}  // namespace hunters
