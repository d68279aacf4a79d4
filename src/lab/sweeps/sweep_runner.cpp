#include "lab/sweeps/sweep_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "lab/sweeps/progress_bar.h"
#include "lab/tables/census_file.h"
#include "lab/tables/output_lock.h"
#include "lab/tables/row_spool.h"
#include "lab/tables/run_list.h"
#include "lab/tables/table_kinds.h"
#include "model/simulation.h"
#include "os/files.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

using StopRequest = std::function<bool()>;

// How many runs past the first one not yet written a job may start, per job:
// enough to keep every job busy while a long run holds up the table, few
// enough that the runs waiting behind it stay a handful.
constexpr int64_t WINDOW_PER_JOB = 2;

std::string failureText(const std::filesystem::path& table, const std::error_code& error) {
  return table.string() + (error ? ": " + error.message() : "");
}

// Calls `visit` with each run of an existing table, after checking that it is
// this sweep's: a UsageError for a table of another kind or another sweep.
void forEachRunOf(const SweepPlan& plan, const TableOutput& table, RunEnding ending,
                  const std::function<void(const RunBlock&)>& visit) {
  const std::string name = table.path.string();
  const TableScanEnd scan = scanTableFileOf(
      table.kind, table.path,
      [&](const RunBlock& block) {
        if (!isRunOf(plan, block)) {
          throw UsageError(
              name + " holds run " + std::to_string(block.run) +
              " of another sweep (other parameters or seed: give the same --seed); not "
              "resuming over it");
        }
        visit(block);
      },
      ending);
  if (!scan.headerMatches) {
    throw UsageError(name + " is not a " + tableName(table.kind) + "; not resuming over it");
  }
}

// How many runs a table holds whole from run 0 on, one after another; none
// when there is no table yet.
uint32_t wholePrefixOf(const SweepPlan& plan, const TableOutput& table, RunEnding ending) {
  std::error_code error;
  if (!std::filesystem::exists(table.path, error)) return 0;
  uint32_t prefix = 0;
  bool broken = false;
  forEachRunOf(plan, table, ending, [&](const RunBlock& block) {
    broken = broken || !block.complete || block.run != prefix;
    if (!broken) ++prefix;
  });
  return prefix;
}

// Where the first `runs` runs of a table end: just past its header when none.
uint64_t endOfRuns(const SweepPlan& plan, const TableOutput& table, RunEnding ending,
                   uint32_t runs) {
  uint64_t end = headerOf(table.kind).size() + 1;
  uint32_t seen = 0;
  forEachRunOf(plan, table, ending, [&](const RunBlock& block) {
    if (seen++ < runs) end = block.offset + block.length;
  });
  return end;
}

// Makes `table` hold its header and the first `kept` runs, and opens it to add
// the others: a UsageError when it cannot be written.
void startTable(const SweepPlan& plan, const TableOutput& table, RunEnding ending, uint32_t kept,
                bool resume, FileOutput& file) {
  std::error_code error;
  if (resume && std::filesystem::exists(table.path, error)) {
    std::filesystem::resize_file(table.path, endOfRuns(plan, table, ending, kept), error);
  } else {
    ReplacementFile fresh(table.path);
    if (fresh.opened()) fresh.stream() << headerOf(table.kind) << '\n';
    if (!fresh.commit()) error = fresh.error();
  }
  if (error || !openToAppend(table.path, file, error)) {
    throw UsageError("cannot write table " + failureText(table.path, error));
  }
}

// Reads a finished table back: a RunFailure when another program wrote into
// it meanwhile, ignoring the lock, so that it does not hold every run whole,
// or holds another sweep's.
void checkFinishedTable(const SweepPlan& plan, const TableOutput& table, RunEnding ending) {
  std::vector<bool> found(plan.runCount(), false);
  const std::string name = table.path.string();
  const TableScanEnd scan = scanTableFileOf(
      table.kind, table.path,
      [&](const RunBlock& block) {
        if (!isRunOf(plan, block)) {
          throw RunFailure(name + " holds rows of run " + std::to_string(block.run) +
                           " of another sweep: another program wrote into it meanwhile");
        }
        if (block.complete) found[block.run] = true;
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
}

// The rows of one run, a spool for each table.
using RunRows = std::vector<RowSpool>;

// The state the jobs share: which run is next, the tables, the runs written
// and those finished that wait for an earlier one.
class SweepJobs {
 public:
  SweepJobs(const SweepPlan& plan, uint32_t firstRun, int32_t jobCount, const SweepOptions& options,
            const StopRequest& stopRequested)
      : plan_(plan),
        tables_(options.tables),
        runObserver_(options.runObserver),
        ending_(options.ending),
        stopRequested_(stopRequested),
        window_(WINDOW_PER_JOB * jobCount),
        next_(firstRun),
        written_(firstRun) {}

  // One job: waits for the start, then takes the next run until none is left
  // or a stop is asked.
  void work() {
    if (waitForStart()) {
      while (const std::optional<uint32_t> run = takeRun()) {
        RunRows rows(tables_.size());
        if (!runInto(*run, rows)) break;
        deliver(*run, std::move(rows));
      }
    }
    std::lock_guard lock(mutex_);
    ++jobsEnded_;
    abandoned_ = true;  // a job that ends leaves no run behind that others wait for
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

  // Calls `report` with the runs in the tables, every second and after every
  // run written, until `jobCount` jobs have ended.
  void watch(int32_t jobCount, const std::function<void(uint32_t)>& report) {
    std::unique_lock lock(mutex_);
    while (jobsEnded_ < jobCount) {
      report(written_);
      changed_.wait_for(lock, std::chrono::seconds(1));
    }
    report(written_);
  }

  uint32_t written() const { return written_; }
  bool writeFailed() const { return writeFailed_; }

 private:
  bool waitForStart() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_; });
    return files_ != nullptr;
  }

  // The next run, once it lies within the window past the first one not
  // written; nothing when none is left or the sweep is ending.
  std::optional<uint32_t> takeRun() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
      return abandoned_ || next_ >= plan_.runCount() || next_ < written_ + window_;
    });
    if (abandoned_ || next_ >= plan_.runCount() || stopRequested_()) return std::nullopt;
    return static_cast<uint32_t>(next_++);
  }

  // Runs `run`, each table's rows into its spool; false when stopped midway.
  bool runInto(uint32_t run, RunRows& rows) {
    const PlannedRun planned = plan_.runAt(run);
    RunObservers observers;
    std::vector<std::unique_ptr<RunObserver>> writers;
    for (size_t t = 0; t < tables_.size(); ++t) {
      writers.push_back(tableWriter(tables_[t].kind, {planned.run, planned.repetition}, rows[t]));
      observers.add(*writers.back());
    }
    if (runObserver_) {
      writers.push_back(runObserver_(planned));
      observers.add(*writers.back());
    }
    return !runSimulation(planned.parameters, planned.seed, observers, stopRequested_,
                          endRuleOf(ending_))
                .stopped;
  }

  // Writes `rows` if `run` is the next for the tables, with every run that
  // waited for it; otherwise keeps them until it is.
  void deliver(uint32_t run, RunRows rows) {
    std::lock_guard lock(mutex_);
    waiting_.emplace(run, std::move(rows));
    for (auto next = waiting_.begin(); next != waiting_.end() && next->first == written_;
         next = waiting_.erase(next)) {
      for (size_t t = 0; t < next->second.size(); ++t) {
        if (!next->second[t].appendTo((*files_)[t])) writeFailed_ = true;
      }
      ++written_;
    }
    if (writeFailed_) abandoned_ = true;
    changed_.notify_all();
  }

  const SweepPlan& plan_;
  const std::vector<TableOutput>& tables_;
  const std::function<std::unique_ptr<RunObserver>(const PlannedRun&)>& runObserver_;
  const RunEnding ending_;
  const StopRequest& stopRequested_;
  const uint64_t window_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FileOutput>* files_ = nullptr;
  bool started_ = false;
  bool abandoned_ = false;
  uint64_t next_;
  uint32_t written_;
  std::map<uint32_t, RunRows> waiting_;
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

}  // namespace

SweepOutcome runSweep(const SweepPlan& plan, const SweepOptions& options,
                      const StopRequest& stopRequested) {
  std::vector<std::unique_ptr<TargetLock>> locks;
  for (const TableOutput& table : options.tables)
    locks.push_back(lockOutput(table.path, options.program));
  // A run is done once it is whole in every table, and every run before it too.
  uint32_t done = options.resume ? plan.runCount() : 0;
  for (const TableOutput& table : options.tables) {
    if (options.resume) done = std::min(done, wholePrefixOf(plan, table, options.ending));
  }
  const uint32_t pending = plan.runCount() - done;
  if (options.tablesReady) options.tablesReady();

  const int32_t jobCount = static_cast<int32_t>(std::min<int64_t>(
      std::clamp<int32_t>(options.jobs, 1, MAX_JOBS), std::max<uint32_t>(pending, 1)));
  SweepJobs jobs(plan, done, jobCount, options, stopRequested);
  JobThreads threads(jobs, jobCount);
  std::vector<FileOutput> files(options.tables.size());
  for (size_t t = 0; t < options.tables.size(); ++t) {
    startTable(plan, options.tables[t], options.ending, done, options.resume, files[t]);
  }
  jobs.start(&files);
  ProgressBar bar(options.progress, plan.runCount(), done);
  jobs.watch(threads.count(), [&](uint32_t written) {
    bar.update(written);
    if (options.progressed) options.progressed(written);
  });
  threads.join();
  bar.finish();
  for (size_t t = 0; t < files.size(); ++t) {
    if (!files[t].close() || jobs.writeFailed()) {
      throw RunFailure("could not write every row to " +
                       failureText(options.tables[t].path, files[t].error()));
    }
  }
  const SweepOutcome outcome{jobs.written(), jobs.written() < plan.runCount()};
  if (!outcome.stopped) {
    for (const TableOutput& table : options.tables) {
      checkFinishedTable(plan, table, options.ending);
    }
  }
  return outcome;
}

}  // namespace hunters
