#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "lab/sweeps/sweep_plan.h"
#include "lab/tables/table_kinds.h"

namespace hunters {

// The most runs a sweep makes at once.
constexpr int32_t MAX_JOBS = 256;

// One table of a sweep: where it goes and what it holds.
struct TableOutput {
  std::filesystem::path path;
  TableKind kind = TableKind::Census;
};

struct SweepOptions {
  // The census table first, then the rounds and runs tables asked for.
  std::vector<TableOutput> tables;
  int32_t jobs = 1;  // 1 to MAX_JOBS; no more are started than there are runs to make
  // Keep the runs that every table holds whole from run 0 on, and run only the others.
  bool resume = false;
  // With a fixation span K, a run also ends with the K-th generation in a row
  // in which one strategy holds every living hunter.
  RunEnding ending = RunEnding::Generations;
  // The name the sweep's messages give its program.
  std::string program;
  // Where the progress bar goes; nowhere when null.
  std::ostream* progress = nullptr;
  // When given, an observer of each run beside its tables' writers, made for it
  // on the job's thread and ended with the run.
  std::function<std::unique_ptr<RunObserver>(const PlannedRun&)> runObserver;
  // When given, told the runs in the tables on the calling thread, as the bar is.
  std::function<void(uint32_t)> progressed;
  // Called once the tables are locked and found fit to write, before the
  // first run: what goes beside the tables is written then. May be empty.
  std::function<void()> tablesReady;
};

struct SweepOutcome {
  uint32_t runsInTable = 0;  // complete runs in the table when the sweep stopped
  bool stopped = false;      // asked to stop before every run was done
};

// Runs a sweep on `jobs` threads, holding the tables' locks throughout. The
// tables are written in run order as runs finish: a run that finishes before
// an earlier one waits, its rows held (spilled to an anonymous file when
// large), and no job starts a run more than a few per job past the first one
// not yet written; each run then goes into each table in one write, so that a
// table always holds whole runs, run 0 onwards, and the same bytes whatever
// the number of jobs. With `resume`, the runs that every table holds whole
// from run 0 on are kept and the rest cut off and run again. `stopRequested`
// is asked between runs and between generations: once it says yes, runs in
// progress are abandoned and the tables keep the runs written. A UsageError,
// before any run, when a table is locked by another command, cannot be
// written or holds another sweep's runs; a RunFailure, before any run, when
// the jobs cannot be started, and once the runs have started when writing a
// table fails or, read back at the end, it holds rows of another sweep.
SweepOutcome runSweep(const SweepPlan& plan, const SweepOptions& options,
                      const std::function<bool()>& stopRequested);

}  // namespace hunters
