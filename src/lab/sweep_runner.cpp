#include "lab/sweep_runner.h"

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "lab/census_file.h"
#include "lab/census_table.h"
#include "lab/progress_bar.h"
#include "lab/row_spool.h"
#include "model/simulation.h"
#include "os/files.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

std::string planned(const PlannedRun& run) {
  return runColumnsText({run.run, run.repetition}, run.seed, run.parameters);
}

// Writes the table anew with only `blocks`, in the order given; false when it
// could not.
bool rewriteTable(const std::filesystem::path& table, const std::vector<SourcedBlock>& blocks) {
  ReplacementFile replacement(table);
  std::ostream& out = replacement.stream();
  out << CENSUS_HEADER << '\n';
  return replacement.opened() && copyBlocks({table}, blocks, out) && replacement.commit();
}

// The table as it must be before any run starts, or a UsageError.
void startTable(const std::filesystem::path& table, const std::vector<SourcedBlock>& blocks) {
  if (!rewriteTable(table, blocks)) throw UsageError("cannot write table " + table.string());
}

// The runs the table already holds whole, after checking that they are this
// sweep's; the table is rewritten with those alone, in run order.
std::vector<bool> keepFinishedRuns(const SweepPlan& plan, const std::filesystem::path& table) {
  std::vector<bool> done(plan.runCount(), false);
  if (!std::filesystem::exists(table)) return done;
  const TableScan scan = scanTableFile(table);
  if (!scan.headerMatches) {
    throw UsageError(table.string() + " is not a census table; not resuming over it");
  }
  std::vector<const RunBlock*> byRun(plan.runCount(), nullptr);
  for (const RunBlock& block : scan.runs) {
    if (block.run >= plan.runCount() || block.runColumns != planned(plan.runAt(block.run))) {
      throw UsageError(table.string() + " holds run " + std::to_string(block.run) +
                       " of another sweep (other parameters or seed: give the same --seed); not "
                       "resuming over it");
    }
    if (block.complete && byRun[block.run] == nullptr) byRun[block.run] = &block;
  }
  std::vector<SourcedBlock> kept;
  for (uint32_t run = 0; run < plan.runCount(); ++run) {
    if (byRun[run] == nullptr) continue;
    kept.push_back({0, byRun[run]});
    done[run] = true;
  }
  startTable(table, kept);
  return done;
}

// The state the jobs share: which run is next, the table, and the count of runs in it.
class SweepJobs {
 public:
  SweepJobs(const SweepPlan& plan, std::vector<uint32_t> pending, std::ofstream& table,
            const std::function<bool()>& stopRequested)
      : plan_(plan), pending_(std::move(pending)), table_(table), stopRequested_(stopRequested) {}

  // One job: takes the next pending run until none is left or a stop is asked.
  void work() {
    RowSpool rows;
    for (;;) {
      const size_t next = next_.fetch_add(1);
      if (next >= pending_.size() || stopRequested_()) break;
      const PlannedRun run = plan_.runAt(pending_[next]);
      rows.clear();
      CensusTable census({run.run, run.repetition}, rows);
      if (runSimulation(run.parameters, run.seed, census, stopRequested_).stopped) break;
      add(rows);
    }
    std::lock_guard lock(mutex_);
    ++jobsEnded_;
    changed_.notify_all();
  }

  // Calls `report` with the runs added so far, every second and after every run,
  // until `jobCount` jobs have ended.
  void watch(int32_t jobCount, const std::function<void(uint32_t)>& report) {
    std::unique_lock lock(mutex_);
    while (jobsEnded_ < jobCount) {
      report(added_);
      changed_.wait_for(lock, std::chrono::seconds(1));
    }
    report(added_);
  }

  uint32_t added() const { return added_; }
  bool writeFailed() const { return writeFailed_; }

 private:
  void add(RowSpool& rows) {
    std::lock_guard lock(mutex_);
    if (!rows.copyTo(table_) || !table_.flush()) writeFailed_ = true;
    ++added_;
    changed_.notify_all();
  }

  const SweepPlan& plan_;
  const std::vector<uint32_t> pending_;
  std::ofstream& table_;
  const std::function<bool()>& stopRequested_;
  std::atomic<size_t> next_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  uint32_t added_ = 0;
  int32_t jobsEnded_ = 0;
  bool writeFailed_ = false;
};

// Rewrites a finished table in run order; a RunFailure, once every run is made,
// if one is not in it whole or the table cannot be written.
void sortTable(const SweepPlan& plan, const std::filesystem::path& table) {
  const TableScan scan = scanTableFile(table);
  std::vector<const RunBlock*> byRun(plan.runCount(), nullptr);
  for (const RunBlock& block : scan.runs) {
    if (block.run < plan.runCount() && block.complete) byRun[block.run] = &block;
  }
  std::vector<SourcedBlock> ordered;
  for (uint32_t run = 0; run < plan.runCount(); ++run) {
    if (byRun[run] == nullptr) {
      throw RunFailure("run " + std::to_string(run) + " is missing from " + table.string());
    }
    ordered.push_back({0, byRun[run]});
  }
  if (!rewriteTable(table, ordered)) throw RunFailure("cannot write table " + table.string());
}

}  // namespace

SweepOutcome runSweep(const SweepPlan& plan, const SweepOptions& options,
                      const std::function<bool()>& stopRequested) {
  std::vector<bool> done(plan.runCount(), false);
  if (options.resume) {
    done = keepFinishedRuns(plan, options.table);
  } else {
    startTable(options.table, {});
  }
  std::vector<uint32_t> pending;
  for (uint32_t run = 0; run < plan.runCount(); ++run) {
    if (!done[run]) pending.push_back(run);
  }
  const auto alreadyDone = static_cast<uint32_t>(plan.runCount() - pending.size());

  std::ofstream table(options.table, std::ios::binary | std::ios::app);
  if (!table.is_open()) throw UsageError("cannot write table " + options.table.string());
  SweepJobs jobs(plan, std::move(pending), table, stopRequested);
  std::vector<std::jthread> workers;
  for (int32_t job = 0; job < options.jobs; ++job) workers.emplace_back([&] { jobs.work(); });
  ProgressBar bar(options.progress, plan.runCount(), alreadyDone);
  jobs.watch(options.jobs, [&](uint32_t added) { bar.update(alreadyDone + added); });
  workers.clear();
  bar.finish();
  table.close();
  if (jobs.writeFailed() || table.fail()) {
    throw RunFailure("could not write every row to " + options.table.string());
  }

  SweepOutcome outcome{alreadyDone + jobs.added(), false};
  outcome.stopped = outcome.runsInTable < plan.runCount();
  if (!outcome.stopped) sortTable(plan, options.table);
  return outcome;
}

}  // namespace hunters
