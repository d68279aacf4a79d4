#include "lab/sweep_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "lab/census_file.h"
#include "lab/census_table.h"
#include "lab/output_lock.h"
#include "lab/progress_bar.h"
#include "lab/row_spool.h"
#include "lab/run_list.h"
#include "lab/run_order.h"
#include "lab/table_kinds.h"
#include "model/simulation.h"
#include "os/files.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

using StopRequest = std::function<bool()>;

std::string failureText(const std::filesystem::path& table, const std::error_code& error) {
  return table.string() + (error ? ": " + error.message() : "");
}

std::string planned(const PlannedRun& run) {
  return runColumnsText({run.run, run.repetition}, run.seed, run.parameters);
}

// How a rewrite of the table ended, and why it failed.
struct Rewrite {
  enum class Outcome { Written, Failed, Stopped } outcome;
  std::error_code error;
};

// Writes the table anew: its header, then the runs `order` holds (those of
// `keep` alone, when given), copied from the table as it is, in run order.
// Asks `stopRequested` every thousand runs.
Rewrite rewriteTable(const TableOutput& table, RunOrder& order, const std::vector<bool>* keep,
                     const StopRequest& stopRequested) {
  ReplacementFile replacement(table.path);
  if (!replacement.opened()) return {Rewrite::Outcome::Failed, replacement.error()};
  std::ostream& out = replacement.stream();
  out << headerOf(table.kind) << '\n';
  const std::vector<std::filesystem::path> files{table.path};
  BlockCopier copier(files, out);
  bool copied = true;
  bool stopped = false;
  uint64_t count = 0;
  order.forEach([&](const BlockPlace& place) {
    if (!copied || stopped || (keep != nullptr && !(*keep)[place.run])) return;
    if (++count % 1000 == 0 && stopRequested && stopRequested()) stopped = true;
    copied = copier.copy(place.file, place.offset, place.length);
  });
  copier.close();
  if (stopped) return {Rewrite::Outcome::Stopped, {}};
  if (copied && replacement.commit()) return {Rewrite::Outcome::Written, {}};
  return {Rewrite::Outcome::Failed, replacement.error()};
}

// The runs a table already holds whole, after checking that they are this
// sweep's, and where they lie; none when there is no table yet.
struct FinishedRuns {
  std::vector<bool> done;
  RunOrder kept;
};

void findFinishedRuns(const SweepPlan& plan, const TableOutput& table, RunEnding ending,
                      FinishedRuns& finished) {
  finished.done.assign(plan.runCount(), false);
  std::error_code error;
  if (!std::filesystem::exists(table.path, error)) return;
  const std::string name = table.path.string();
  const TableScanEnd scan = scanTableFileOf(
      table.kind, table.path,
      [&](const RunBlock& block) {
        if (block.run >= plan.runCount() || block.runColumns != planned(plan.runAt(block.run))) {
          throw UsageError(
              name + " holds run " + std::to_string(block.run) +
              " of another sweep (other parameters or seed: give the same --seed); not "
              "resuming over it");
        }
        if (!block.complete || finished.done[block.run]) return;
        finished.done[block.run] = true;
        finished.kept.add({block.run, 0, block.offset, block.length});
      },
      ending);
  if (!scan.headerMatches) {
    throw UsageError(name + " is not a " + tableName(table.kind) + "; not resuming over it");
  }
}

// The state the jobs share: which run is next, the tables, and the count of runs in them.
class SweepJobs {
 public:
  SweepJobs(const SweepPlan& plan, const std::vector<bool>& done,
            const std::vector<TableOutput>& tables, const EndRule& endsHere,
            const StopRequest& stopRequested)
      : plan_(plan),
        done_(done),
        tables_(tables),
        endsHere_(endsHere),
        stopRequested_(stopRequested) {}

  // One job: waits for the start, then takes the next run not done until none
  // is left or a stop is asked.
  void work() {
    if (waitForStart()) {
      std::vector<RowSpool> rows(tables_.size());
      while (const std::optional<uint32_t> run = nextRun()) {
        if (stopRequested_()) break;
        const PlannedRun planned = plan_.runAt(*run);
        RunObservers observers;
        std::vector<std::unique_ptr<RunObserver>> writers;
        for (size_t t = 0; t < tables_.size(); ++t) {
          rows[t].clear();
          writers.push_back(
              tableWriter(tables_[t].kind, {planned.run, planned.repetition}, rows[t]));
          observers.add(*writers.back());
        }
        if (runSimulation(planned.parameters, planned.seed, observers, stopRequested_, endsHere_)
                .stopped) {
          break;
        }
        add(rows);
      }
    }
    std::lock_guard lock(mutex_);
    ++jobsEnded_;
    changed_.notify_all();
  }

  // Lets the jobs take runs into `files` (one a table), or, without them, end
  // at once; only the first call counts.
  void start(std::vector<FileOutput>* files) {
    std::lock_guard lock(mutex_);
    if (started_) return;
    files_ = files;
    started_ = true;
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
  bool waitForStart() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_; });
    return files_ != nullptr;
  }

  std::optional<uint32_t> nextRun() {
    for (;;) {
      const uint64_t run = next_.fetch_add(1);
      if (run >= plan_.runCount()) return std::nullopt;
      if (!done_[run]) return static_cast<uint32_t>(run);
    }
  }

  void add(std::vector<RowSpool>& rows) {
    std::lock_guard lock(mutex_);
    for (size_t t = 0; t < rows.size(); ++t) {
      if (!rows[t].appendTo((*files_)[t])) writeFailed_ = true;
    }
    ++added_;
    changed_.notify_all();
  }

  const SweepPlan& plan_;
  const std::vector<bool>& done_;
  const std::vector<TableOutput>& tables_;
  const EndRule& endsHere_;
  const StopRequest& stopRequested_;
  std::atomic<uint64_t> next_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FileOutput>* files_ = nullptr;
  bool started_ = false;
  uint32_t added_ = 0;
  int32_t jobsEnded_ = 0;
  bool writeFailed_ = false;
};

// The jobs' threads, all made before any run starts; a RunFailure, with none
// left running, when one cannot be made.
class JobThreads {
 public:
  JobThreads(SweepJobs& jobs, int32_t count) : jobs_(jobs) {
    try {
      for (int32_t job = 0; job < count; ++job) threads_.emplace_back([&] { jobs.work(); });
    } catch (const std::system_error& error) {
      jobs_.start(nullptr);
      threads_.clear();
      throw RunFailure("cannot start " + std::to_string(count) + " jobs (" + error.what() +
                       "); try fewer with --jobs");
    }
  }
  ~JobThreads() {
    jobs_.start(nullptr);  // lets them end if they were never started
  }
  int32_t count() const { return static_cast<int32_t>(threads_.size()); }
  void join() { threads_.clear(); }

 private:
  SweepJobs& jobs_;
  std::vector<std::jthread> threads_;
};

// Rewrites a finished table in run order: a RunFailure if a run is not in it
// whole or a row is not this sweep's.
Rewrite sortTable(const SweepPlan& plan, const TableOutput& table, RunEnding ending,
                  const StopRequest& stopRequested) {
  RunOrder order;
  std::vector<bool> found(plan.runCount(), false);
  const std::string name = table.path.string();
  const TableScanEnd scan = scanTableFileOf(
      table.kind, table.path,
      [&](const RunBlock& block) {
        if (block.run >= plan.runCount() || block.runColumns != planned(plan.runAt(block.run))) {
          throw RunFailure(name + " holds rows of run " + std::to_string(block.run) +
                           " of another sweep: another program wrote into it meanwhile");
        }
        if (!block.complete || found[block.run]) return;
        found[block.run] = true;
        order.add({block.run, 0, block.offset, block.length});
      },
      ending);
  if (!scan.headerMatches) {
    throw RunFailure(name + " lost its header: another program wrote into it meanwhile");
  }
  RunList missing;
  for (uint32_t run = 0; run < plan.runCount(); ++run) {
    if (!found[run]) missing.add(run);
  }
  if (!missing.empty()) throw RunFailure(missing.text() + " missing from " + name);
  return rewriteTable(table, order, nullptr, stopRequested);
}

}  // namespace

SweepOutcome runSweep(const SweepPlan& plan, const SweepOptions& options,
                      const StopRequest& stopRequested) {
  std::vector<std::unique_ptr<TargetLock>> locks;
  for (const TableOutput& table : options.tables) locks.push_back(lockOutput(table.path));
  // A run is done once it is whole in every table.
  std::vector<FinishedRuns> finished(options.tables.size());
  std::vector<bool> done(plan.runCount(), options.resume);
  for (size_t t = 0; t < options.tables.size(); ++t) {
    finished[t].done.assign(plan.runCount(), false);
    if (options.resume) findFinishedRuns(plan, options.tables[t], options.ending, finished[t]);
    for (uint32_t run = 0; run < plan.runCount(); ++run) {
      if (!finished[t].done[run]) done[run] = false;
    }
  }
  const auto alreadyDone = static_cast<uint32_t>(std::count(done.begin(), done.end(), true));
  const uint32_t pending = plan.runCount() - alreadyDone;

  const EndRule endsHere = endRuleOf(options.ending);
  SweepJobs jobs(plan, done, options.tables, endsHere, stopRequested);
  const int32_t jobCount = static_cast<int32_t>(std::min<int64_t>(
      std::clamp<int32_t>(options.jobs, 1, MAX_JOBS), std::max<uint32_t>(pending, 1)));
  JobThreads threads(jobs, jobCount);
  // The tables as they must be before any run starts: the runs done, in run order.
  std::vector<FileOutput> files(options.tables.size());
  for (size_t t = 0; t < options.tables.size(); ++t) {
    const TableOutput& table = options.tables[t];
    if (const Rewrite started = rewriteTable(table, finished[t].kept, &done, nullptr);
        started.outcome != Rewrite::Outcome::Written) {
      throw UsageError("cannot write table " + failureText(table.path, started.error));
    }
    std::error_code openError;
    if (!openToAppend(table.path, files[t], openError)) {
      throw UsageError("cannot write table " + failureText(table.path, openError));
    }
  }
  jobs.start(&files);
  ProgressBar bar(options.progress, plan.runCount(), alreadyDone);
  jobs.watch(threads.count(), [&](uint32_t added) { bar.update(alreadyDone + added); });
  threads.join();
  bar.finish();
  for (size_t t = 0; t < files.size(); ++t) {
    if (!files[t].close() || jobs.writeFailed()) {
      throw RunFailure("could not write every row to " +
                       failureText(options.tables[t].path, files[t].error()));
    }
  }

  SweepOutcome outcome{alreadyDone + jobs.added(), false};
  outcome.stopped = outcome.runsInTable < plan.runCount();
  if (outcome.stopped) return outcome;
  for (const TableOutput& table : options.tables) {
    const Rewrite sorted = sortTable(plan, table, options.ending, stopRequested);
    if (sorted.outcome == Rewrite::Outcome::Failed) {
      throw RunFailure("cannot write table " + failureText(table.path, sorted.error) +
                       " (its runs are all in it, not in run order: --resume puts them in order)");
    }
    if (sorted.outcome == Rewrite::Outcome::Stopped) {
      outcome.stopped = true;
      return outcome;
    }
  }
  return outcome;
}

}  // namespace hunters
