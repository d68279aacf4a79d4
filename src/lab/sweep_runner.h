#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>

#include "lab/sweep_plan.h"

namespace hunters {

struct SweepOptions {
  std::filesystem::path table;
  int32_t jobs = 1;
  // Keep the complete runs already in `table` and run only the others.
  bool resume = false;
  // Where the progress bar goes; nowhere when null.
  std::ostream* progress = nullptr;
};

struct SweepOutcome {
  uint32_t runsInTable = 0;  // complete runs in the table when the sweep stopped
  bool stopped = false;      // asked to stop before every run was done
};

// Runs a sweep on `jobs` threads. Each run's rows are added to the table,
// flushed, as soon as it is complete, so that the table always holds whole
// runs; once every run is in, the table is rewritten in run order, which gives
// the same bytes whatever the number of jobs. `stopRequested` is asked between
// runs and between generations: once it says yes, runs in progress are
// abandoned and the table keeps the runs that finished. A UsageError, before
// any run, when the table cannot be written or holds another sweep's runs; a
// RunFailure when writing it fails once the runs have started.
SweepOutcome runSweep(const SweepPlan& plan, const SweepOptions& options,
                      const std::function<bool()>& stopRequested);

}  // namespace hunters
