/*
 * Backs hunters.Run in one of two modes. It is either a run it owns, built from parameters and a
 * seed and stepped from Python, or a view that answers only while a RunMoment is lent to it. Every
 * question goes through moment(), which reads the owned tracker's moment or the lent pointer, so
 * both kinds answer the same properties. Stepping goes to the RunStepper, whose observer is the
 * tracker, so after each step the moment already shows the new round or census. Hunters and grid
 * are copied into fresh read-only numpy arrays, and census and parameters into dicts, so nothing
 * returned points into the running world.
 */
#include "python/python_run.h"

#include <cstddef>
#include <stdexcept>

#include "core/parameter_table.h"
#include "output/census_columns.h"

namespace hunters {

// Owned declares the tracker before the stepper, so the tracker exists when the stepper is given a
// reference to it; lent_ stays null for an owned run.
PythonRun::PythonRun(const RunParameters& parameters, uint32_t seed, EndRule endsHere)
    : owned_(std::make_unique<Owned>(parameters, seed, std::move(endsHere))) {}

const RunMoment& PythonRun::moment() const {
  // An owned run never looks at lent_; a default-made run has no owned_ and falls through to the
  // lent pointer.
  if (owned_) return owned_->tracker.moment();
  // With neither an owned run nor a lent moment there is nothing to answer from, so the call
  // raises a runtime_error, which reaches Python as RuntimeError.
  if (lent_ == nullptr) {
    throw std::runtime_error(
        "this Run was lent to a measure for one call, which has ended: measure what you need "
        "during the call");
  }
  return *lent_;
}

void PythonRun::checkSignals() {
  // PyErr_CheckSignals runs pending Python signal handlers; a nonzero result means one raised,
  // such as KeyboardInterrupt for Ctrl-C, and error_already_set carries that exception back to the
  // caller.
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

bool PythonRun::step() {
  // Only an owned run can advance; a lent run is there to be read.
  if (!owned_) throw std::runtime_error("a measure cannot step the run it is lent");
  return owned_->stepper.step();
}

bool PythonRun::stepGeneration() {
  if (!owned_) throw std::runtime_error("a measure cannot step the run it is lent");
  RunStepper& stepper = owned_->stepper;
  // Once over, this returns false without checking signals or touching the stepper.
  if (stepper.over()) return false;
  // Signals are checked once per call, not per round, so Ctrl-C takes effect between generations.
  checkSignals();
  // Steps at least one round, then keeps going until a step reports the run over or the stepper
  // stands at a generation's start. Called mid-generation this finishes the open one; called at a
  // boundary it runs one whole generation. It returns true even when the run ends inside these
  // rounds, and the next call returns false.
  while (stepper.step() && !stepper.atGenerationStart()) {
  }
  return true;
}

void PythonRun::runToEnd() {
  // Each pass is one generation with its own signal check, so a long run can still be interrupted.
  while (stepGeneration()) {
  }
}

// A lent run takes over from the lent moment's flag, which the tracker sets in runEnded; moment()
// raises if nothing is lent.
bool PythonRun::over() const { return owned_ ? owned_->stepper.over() : moment().over; }

py::array PythonRun::hunters() const {
  const World& world = *moment().world;
  // The record's fields, where the C++ record keeps them. Made once and never
  // released: the interpreter may be gone when statics are destroyed.
  static const py::dtype& dtype = *new py::dtype([] {
    // Each field sits at the C++ struct's own offset and itemsize is sizeof(HunterRecord), so any
    // padding in the struct is part of every numpy record and the C++ fill can write records in
    // place.
    py::dict layout;
    layout["names"] = py::make_tuple("id", "x", "y", "strategy", "food", "power", "attack_score",
                                     "share_score", "hoard_score", "alive");
    // '<U9' is a nine-character UCS-4 string, the size of the record's nine char32_t; '?' is
    // numpy's one-byte bool.
    layout["formats"] =
        py::make_tuple("<i4", "<i4", "<i4", "<U9", "<i4", "<i4", "<i4", "<i4", "<i4", "?");
    layout["offsets"] =
        py::make_tuple(offsetof(HunterRecord, id), offsetof(HunterRecord, x),
                       offsetof(HunterRecord, y), offsetof(HunterRecord, strategy),
                       offsetof(HunterRecord, food), offsetof(HunterRecord, power),
                       offsetof(HunterRecord, attackScore), offsetof(HunterRecord, shareScore),
                       offsetof(HunterRecord, hoardScore), offsetof(HunterRecord, alive));
    layout["itemsize"] = sizeof(HunterRecord);
    return py::dtype::from_args(layout);
  }());
  // An empty strides vector gives default C-contiguous strides, one itemsize apart, which
  // fillHunterRecords relies on when it writes through a plain HunterRecord pointer.
  py::array records(dtype, std::vector<py::ssize_t>{static_cast<py::ssize_t>(world.hunters.size())},
                    std::vector<py::ssize_t>{});
  // The array has exactly world.hunters.size() records, as many as fillHunterRecords writes.
  fillHunterRecords(world, static_cast<HunterRecord*>(records.mutable_data()));
  // Clearing WRITEABLE makes assignment from Python raise instead of quietly changing only this
  // copy.
  py::detail::array_proxy(records.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
  return records;
}

py::array PythonRun::grid() const {
  const World& world = *moment().world;
  const WorldShape shape = world.shape();
  py::array_t<int32_t> cells(std::vector<py::ssize_t>{shape.height, shape.width});
  // The copy needs the grid to hold exactly height × width cells, the size of the array.
  std::copy(world.grid.begin(), world.grid.end(), cells.mutable_data());
  py::detail::array_proxy(cells.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
  return cells;
}

py::object PythonRun::census() const {
  const RunMoment& now = moment();
  // Before any generation opens there is no census, and Python gets None.
  if (!now.opening) return py::none();
  py::dict census;
  for (const CensusColumn& column : CENSUS_COLUMNS) {
    using Source = CensusColumn::Source;
    switch (column.source) {
      case Source::Generation:
        census[column.name] = now.generation;
        break;
      case Source::Opening:
        // Opening columns read a member of the opening census through the column's
        // pointer-to-member field.
        census[column.name] = (*now.opening).*column.field;
        break;
      case Source::Closing:
        // Closing columns are None until the closing census arrives; openingCensus clears it at
        // each new generation, so they go back to None.
        census[column.name] =
            now.closing ? py::object(py::int_((*now.closing).*column.field)) : py::none();
        break;
      case Source::SurvivalRate:
        census[column.name] =
            now.closing ? py::object(py::float_(now.closing->survivalRate)) : py::none();
        break;
    }
  }
  return census;
}

py::dict PythonRun::parameters() const {
  const RunParameters& parameters = *moment().parameters;
  py::dict values;
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    // One entry for each named parameter, read through its pointer-to-member, so the dict follows
    // the table's names and order.
    values[parameter.name] = parameters.*parameter.field;
  }
  return values;
}

// Run(params, seed, stop_at) goes through `make`, which turns the Python arguments into a
// PythonRun; stop_at is keyword-only and None by default. The property lambdas read through
// moment(), so on a lent run with nothing lent every property raises.
void defineRun(py::module_& module, const RunMaker& make) {
  py::class_<PythonRun>(module, "Run",
                        "Run(params, seed, *, stop_at=None): a run stepped from Python, round "
                        "by round; also what a measure is lent for one call.")
      .def(py::init(make), py::arg("params"), py::arg("seed"), py::kw_only(),
           py::arg("stop_at") = py::none())
      .def("step", &PythonRun::step, "Runs one round; False, doing nothing, once the run is over.")
      .def("step_generation", &PythonRun::stepGeneration,
           "Runs the rest of the open generation, or the next one whole; False once over.")
      .def("run_to_end", &PythonRun::runToEnd, "Runs every generation left.")
      .def(
          "map", [](const PythonRun& run) { return mapText(*run.moment().world); },
          "The map as hunters shows it on its console: a line a row.")
      .def_property_readonly("hunters", &PythonRun::hunters,
                             "Every hunter, in id order, as a read-only numpy structured array.")
      .def_property_readonly("grid", &PythonRun::grid,
                             "The squares as a read-only (height, width) array: a hunter's id, "
                             "-1 for food, -2 for empty.")
      .def_property_readonly("census", &PythonRun::census,
                             "The census of the generation last opened, by the census table's "
                             "columns; its closing columns None until it closes.")
      .def_property_readonly("generation",
                             [](const PythonRun& run) { return run.moment().generation; })
      .def_property_readonly("round", [](const PythonRun& run) { return run.moment().round; })
      .def_property_readonly("seed", [](const PythonRun& run) { return run.moment().seed; })
      .def_property_readonly("parameters", &PythonRun::parameters)
      .def_property_readonly("over", &PythonRun::over);
}

}  // namespace hunters
