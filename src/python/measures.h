#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "python/python_run.h"
#include "python/run_tracker.h"

namespace hunters {

namespace py = pybind11;

// A user's measures of a run: functions of a Run that return a number, each
// called at the end of every round or of every generation.
struct Measures {
  std::vector<std::string> names;
  std::vector<py::object> functions;  // touched only with the interpreter's lock held
  bool everyRound = true;             // otherwise at every generation's closing census

  bool empty() const { return names.empty(); }
};

// One measure's values over a run, in the order they were taken.
struct MeasureColumn {
  std::vector<double> reals;
  std::vector<int64_t> wholes;
  bool wholeOnly = true;  // every value was an integer
};

// What the measures of every run of a call gave, and the first error one
// raised, which stops the call. Shared by the jobs of a sweep.
class MeasureResults {
 public:
  // Keeps `columns` as the values of run `run`.
  void keep(uint32_t run, std::vector<MeasureColumn> columns);
  // Records the error being handled, when it is the first.
  void fail(std::exception_ptr error);
  bool failed() const { return failed_; }
  // Raises the first error, if one was recorded. Requires the lock held.
  void rethrow() const;
  // Each measure's values over runs 0 to `runs` - 1, in order, as numpy arrays.
  py::dict columns(const Measures& measures, uint32_t runs) const;

 private:
  mutable std::mutex mutex_;
  std::map<uint32_t, std::vector<MeasureColumn>> runs_;
  std::exception_ptr error_;
  std::atomic<bool> failed_ = false;
};

// Calls the measures on one run as it goes, lending them a Run; safe on any
// thread: it takes the interpreter's lock for each call.
class MeasureObserver final : public RunObserver {
 public:
  MeasureObserver(const Measures& measures, MeasureResults& results, uint32_t run);
  ~MeasureObserver() override;
  MeasureObserver(const MeasureObserver&) = delete;
  MeasureObserver& operator=(const MeasureObserver&) = delete;

  void runStarted(const RunParameters& parameters, uint32_t seed, const World& world) override;
  void openingCensus(int32_t generation, const GenerationStats& stats) override;
  void roundEnded(int32_t generation, int32_t round, const World& world) override;
  void closingCensus(int32_t generation, const GenerationStats& stats) override;
  void runEnded(const RunEnd& end) override;

 private:
  void measure();

  const Measures& measures_;
  MeasureResults& results_;
  uint32_t run_;
  RunTracker tracker_;
  std::vector<MeasureColumn> columns_;
  py::object view_;  // the lent Run; released with the lock held
  PythonRun* lent_ = nullptr;
};

}  // namespace hunters
