/*
 * Collects the numbers that Python measure functions return while runs go on. Each run has a
 * MeasureObserver that forwards every event to a RunTracker and calls the measures on a lent
 * PythonRun at each round's end or each closing census. When the run ends, it hands its columns to
 * a MeasureResults shared by all runs of the call. MeasureResults guards its per-run map and first
 * error with a mutex, so jobs on several threads can report into it. columns later joins each
 * measure's values over runs, in run order, into one numpy array.
 */
#include "python/measures.h"

namespace hunters {

void MeasureResults::keep(uint32_t run, std::vector<MeasureColumn> columns) {
  std::lock_guard lock(mutex_);
  // A second keep for the same run number replaces the first.
  runs_[run] = std::move(columns);
}

void MeasureResults::fail(std::exception_ptr error) {
  std::lock_guard lock(mutex_);
  // Only the first error is kept; later ones still set failed_, which failed() reads without the
  // lock.
  if (!error_) error_ = std::move(error);
  failed_ = true;
}

void MeasureResults::rethrow() const {
  std::lock_guard lock(mutex_);
  if (error_) std::rethrow_exception(error_);
}

py::dict MeasureResults::columns(const Measures& measures, uint32_t runs) const {
  std::lock_guard lock(mutex_);
  py::dict columns;
  for (size_t m = 0; m < measures.names.size(); ++m) {
    bool wholeOnly = true;
    size_t length = 0;
    for (uint32_t run = 0; run < runs; ++run) {
      // std::map::at throws std::out_of_range when a run below `runs` never reached runEnded.
      const MeasureColumn& column = runs_.at(run)[m];
      wholeOnly = wholeOnly && column.wholeOnly;
      length += column.reals.size();
    }
    // A single real value in any run makes the whole measure a float64 array: runs giving 3, 4 and
    // 2.5 give [3.0, 4.0, 2.5], because whole values were also kept as reals.
    if (wholeOnly) {
      py::array_t<int64_t> values(static_cast<py::ssize_t>(length));
      int64_t* at = values.mutable_data();
      for (uint32_t run = 0; run < runs; ++run) {
        const std::vector<int64_t>& wholes = runs_.at(run)[m].wholes;
        at = std::copy(wholes.begin(), wholes.end(), at);
      }
      columns[measures.names[m].c_str()] = values;
    } else {
      py::array_t<double> values(static_cast<py::ssize_t>(length));
      double* at = values.mutable_data();
      for (uint32_t run = 0; run < runs; ++run) {
        const std::vector<double>& reals = runs_.at(run)[m].reals;
        at = std::copy(reals.begin(), reals.end(), at);
      }
      columns[measures.names[m].c_str()] = values;
    }
  }
  return columns;
}

MeasureObserver::MeasureObserver(const Measures& measures, MeasureResults& results, uint32_t run)
    : measures_(measures), results_(results), run_(run), columns_(measures.names.size()) {}

MeasureObserver::~MeasureObserver() {
  py::gil_scoped_acquire lock;
  // The tracker the Run was lent from goes with this observer, so the lending is cleared before
  // the Python object is dropped under the lock.
  if (lent_ != nullptr) lent_->lend(nullptr);
  view_ = py::object();
}

void MeasureObserver::runStarted(const RunParameters& parameters, uint32_t seed,
                                 const World& world) {
  tracker_.runStarted(parameters, seed, world);
  py::gil_scoped_acquire lock;
  // Python owns the PythonRun through view_; lent_ is a raw pointer into it, used to lend each
  // moment.
  view_ = py::cast(std::make_unique<PythonRun>());
  lent_ = view_.cast<PythonRun*>();
}

void MeasureObserver::openingCensus(int32_t generation, const GenerationStats& stats) {
  tracker_.openingCensus(generation, stats);
}

void MeasureObserver::roundEnded(int32_t generation, int32_t round, const World& world) {
  tracker_.roundEnded(generation, round, world);
  if (measures_.everyRound) measure();
}

void MeasureObserver::closingCensus(int32_t generation, const GenerationStats& stats) {
  tracker_.closingCensus(generation, stats);
  if (!measures_.everyRound) measure();
}

void MeasureObserver::runEnded(const RunEnd& end) {
  tracker_.runEnded(end);
  // columns_ is moved out, so it is left empty after the run's end.
  results_.keep(run_, std::move(columns_));
}

void MeasureObserver::measure() {
  // After any failure in any run, no more values are taken, so the call's columns stop short.
  if (results_.failed()) return;
  py::gil_scoped_acquire lock;
  lent_->lend(&tracker_.moment());
  try {
    for (size_t m = 0; m < measures_.functions.size(); ++m) {
      const py::object value = measures_.functions[m](view_);
      MeasureColumn& column = columns_[m];
      // Python ints, bools and objects with __index__, such as numpy integers, count as whole;
      // floats never do.
      const bool whole = PyLong_Check(value.ptr()) ||
                         (PyIndex_Check(value.ptr()) != 0 && !PyFloat_Check(value.ptr()));
      if (whole) {
        const py::int_ integer = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
        if (!integer) throw py::error_already_set();
        const long long wholeValue = PyLong_AsLongLong(integer.ptr());
        // -1 is also a valid value, so only a pending Python error marks failure; an integer
        // beyond 64 bits raises OverflowError here.
        if (wholeValue == -1 && PyErr_Occurred() != nullptr) throw py::error_already_set();
        column.wholes.push_back(wholeValue);
        column.reals.push_back(static_cast<double>(wholeValue));
        continue;
      }
      // PyFloat_AsDouble takes anything with __float__; any other object becomes a TypeError
      // naming its type.
      const double real = PyFloat_AsDouble(value.ptr());
      if (real == -1.0 && PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        throw py::type_error("measure '" + measures_.names[m] + "' gave " +
                             std::string(py::str(value.get_type().attr("__name__"))) +
                             ", not a number");
      }
      column.reals.push_back(real);
      // Both vectors grow on every call and stay the same length; the 0 is never read, because
      // wholeOnly is now false for this run.
      column.wholes.push_back(0);
      column.wholeOnly = false;
    }
  } catch (...) {
    // Python and C++ exceptions alike are stored for rethrow on the calling thread instead of
    // leaving the simulation.
    results_.fail(std::current_exception());
  }
  lent_->lend(nullptr);
}

}  // namespace hunters
