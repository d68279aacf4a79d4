#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/simulation.h"
#include "python/run_tracker.h"

namespace hunters {

namespace py = pybind11;

// hunters.Run: a run of its own, stepped from Python, or the run that a
// measure is lent for the length of one call, which then refuses every
// question put to it.
class PythonRun {
 public:
  PythonRun(const RunParameters& parameters, uint32_t seed, EndRule endsHere);
  // A run lent to measures: it answers only while `lend` has given it a moment.
  PythonRun() = default;

  void lend(const RunMoment* moment) { lent_ = moment; }

  // One round; false, doing nothing, once the run is over.
  bool step();
  // Rounds until the generation open (or the next) has closed; false once over.
  bool stepGeneration();
  void runToEnd();

  const RunMoment& moment() const;
  py::array hunters() const;
  py::array grid() const;
  py::object census() const;
  py::dict parameters() const;
  bool over() const;

 private:
  struct Owned {
    Owned(const RunParameters& parameters, uint32_t seed, EndRule endsHere)
        : stepper(parameters, seed, tracker, std::move(endsHere)) {}
    RunTracker tracker;
    RunStepper stepper;
  };
  // Stops with KeyboardInterrupt when Ctrl-C was pressed.
  static void checkSignals();

  std::unique_ptr<Owned> owned_;
  const RunMoment* lent_ = nullptr;
};

// Defines hunters.Run in `module`; Run(params, seed, stop_at=None) calls
// `make` with those three.
using RunMaker =
    std::function<std::unique_ptr<PythonRun>(py::object, py::object, std::optional<std::string>)>;
void defineRun(py::module_& module, const RunMaker& make);

}  // namespace hunters
