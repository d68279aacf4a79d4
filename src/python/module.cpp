// hunters._engine: the model and the lab's tables and sweeps for Python. The
// package hunters (hunters/__init__.py) gives them their Python shape.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "core/parameter_check.h"
#include "lab/sweeps/answers_file.h"
#include "lab/sweeps/base_parameters.h"
#include "lab/sweeps/parameter_assignments.h"
#include "lab/sweeps/sweep_plan.h"
#include "lab/sweeps/sweep_runner.h"
#include "lab/tables/run_ending.h"
#include "os/signals.h"
#include "output/diagnostics.h"
#include "python/measures.h"
#include "python/python_run.h"
#include "python/table_columns.h"
#include "python/table_runs.h"

namespace hunters {

namespace py = pybind11;

namespace {

// The parameters of "name=value" assignments, every one given, within bounds:
// a ValueError in the lab's words otherwise.
RunParameters checkedParameters(const std::vector<std::string>& assignments) {
  // baseParameters reads the assignments; a refusal from checkParameters is thrown as a
  // UsageError, which the module's translator raises as ValueError.
  ParameterSources sources;
  sources.sets = assignments;
  const RunParameters parameters = baseParameters(sources);
  if (const std::optional<UsageError> refusal = checkParameters(parameters)) throw *refusal;
  return parameters;
}

TableKind tableKindNamed(const std::string& name) {
  for (const ModuleTable& table : moduleTables()) {
    if (name == table.name) return table.kind;
  }
  // For an unknown name, the error lists every table name, comma separated, in moduleTables order.
  std::string names;
  for (const ModuleTable& table : moduleTables())
    names += std::string(names.empty() ? "" : ", ") + table.name;
  throw UsageError("unknown table '" + name + "'; the tables are " + names);
}

std::vector<TableKind> tableKindsNamed(const std::vector<std::string>& names) {
  std::vector<TableKind> kinds;
  // Names are looked up in order, so the first unknown one raises; duplicates are kept as given.
  for (const std::string& name : names) kinds.push_back(tableKindNamed(name));
  return kinds;
}

// The ending that stop_at asks for, as --stop-at reads it: None, "fixation"
// or "fixation:K".
RunEnding endingNamed(const std::optional<std::string>& stopAt) {
  // Without stop_at, the run ends as RunEnding::Generations.
  if (!stopAt) return RunEnding::Generations;
  if (const std::optional<RunEnding> ending = runEndingOfText(*stopAt)) return *ending;
  throw UsageError("stop_at " + stopAtRefusal(*stopAt));
}

Measures measuresOf(const py::dict& functions, bool everyRound) {
  Measures measures;
  measures.everyRound = everyRound;
  for (const auto& [name, function] : functions) {
    // Every function is checked before any run starts, so a non-callable fails the call with
    // nothing run.
    if (!PyCallable_Check(function.ptr())) {
      throw py::type_error("measure '" + std::string(py::str(name)) + "' is not callable");
    }
    measures.names.push_back(py::str(name));
    // Borrowing takes a new reference, so Measures keeps each function alive for as long as it
    // lives.
    measures.functions.push_back(py::reinterpret_borrow<py::object>(function));
  }
  return measures;
}

// One run into the tables named: their CSV texts, and each measure's column.
py::tuple runTables(const std::vector<std::string>& assignments, uint32_t seed,
                    const std::vector<std::string>& tables,
                    const std::optional<std::string>& stopAt, const py::dict& measureFunctions,
                    bool everyRound) {
  // Parameters, tables, stop_at and measures are all checked before the run, so a bad argument
  // raises before any simulation time is spent.
  const RunParameters parameters = checkedParameters(assignments);
  const std::vector<TableKind> kinds = tableKindsNamed(tables);
  const RunEnding ending = endingNamed(stopAt);
  const Measures measures = measuresOf(measureFunctions, everyRound);
  MeasureResults results;
  MeasureObserver measuring(measures, results, 0);
  // With no measures, a plain RunObserver watches the run, so no PythonRun is built and the
  // interpreter's lock is never taken for a round.
  RunObserver nobody;
  // Ctrl-C and a measure's error are seen between generations.
  const RunTables run =
      runIntoTables(parameters, seed, kinds, ending, measures.empty() ? nobody : measuring, [&] {
        // PyErr_CheckSignals runs Python's signal handlers; a KeyboardInterrupt they raise is kept
        // as the first error, so the callback returns true and the run stops.
        if (PyErr_CheckSignals() != 0)
          results.fail(std::make_exception_ptr(py::error_already_set()));
        return results.failed();
      });
  // The rethrow comes before the tables are returned, so an interrupted or failed run gives no
  // partial result.
  results.rethrow();
  // The single run is run 0, so columns joins just that one.
  return py::make_tuple(run.texts, measures.empty() ? py::dict() : results.columns(measures, 1));
}

// A sweep into the table files given, one a table named, as hunters-lab sweep
// writes them; each measure's column over every run, in run order.
py::dict sweepTables(const std::vector<std::string>& base,
                     const std::vector<std::pair<std::string, std::vector<int32_t>>>& vary,
                     int32_t repeat, uint32_t seed, int32_t jobs,
                     const std::vector<std::string>& tables, const std::vector<std::string>& paths,
                     const std::optional<std::string>& stopAt, const py::dict& measureFunctions,
                     bool everyRound, const py::object& progress, bool catchSignals) {
  std::vector<Variation> variations;
  for (const auto& [name, values] : vary) {
    variations.push_back({&parameterNamed(name), values});
  }
  // These checks run before the plan is built, so they raise as ValueError with nothing started.
  if (repeat < 1) throw UsageError("repeat must be 1 or more");
  if (jobs < 1 || jobs > MAX_JOBS) {
    throw UsageError("jobs must be from 1 to " + std::to_string(MAX_JOBS));
  }
  ParameterSources sources;
  sources.sets = base;
  const SweepPlan plan(baseParameters(sources), variations, repeat, seed);
  // plan.check refuses the plan before any job starts.
  plan.check();
  const Measures measures = measuresOf(measureFunctions, everyRound);
  MeasureResults results;

  SweepOptions options;
  options.program = "hunters";
  const std::vector<TableKind> kinds = tableKindsNamed(tables);
  // paths.at raises IndexError through pybind11 when fewer paths than tables are given; extra
  // paths are ignored.
  for (size_t t = 0; t < kinds.size(); ++t) options.tables.push_back({paths.at(t), kinds[t]});
  options.jobs = jobs;
  options.ending = endingNamed(stopAt);
  if (!measures.empty()) {
    // Each planned run gets its own observer keyed by run.run, so results come back in run order
    // however the jobs finish.
    options.runObserver = [&](const PlannedRun& run) -> std::unique_ptr<RunObserver> {
      return std::make_unique<MeasureObserver>(measures, results, run.run);
    };
  }
  const uint32_t total = plan.runCount();
  // told starts at UINT32_MAX, so the first count, even 0, is reported; repeats of the same count,
  // and any report after a failure, are skipped.
  uint32_t told = UINT32_MAX;
  if (!progress.is_none()) {
    options.progressed = [&](uint32_t written) {
      if (written == told || results.failed()) return;
      told = written;
      // The callback runs while the interpreter's lock is released around runSweep, so it takes
      // the lock before calling Python.
      py::gil_scoped_acquire lock;
      try {
        progress(written, total);
      } catch (...) {
        // An exception from progress stops the sweep just as a measure's error does.
        results.fail(std::current_exception());
      }
    };
  }
  // Ctrl-C raises a flag that the jobs read between generations, as in the lab.
  std::optional<StopOnSignals> signals;
  if (catchSignals) signals.emplace();
  SweepOutcome outcome;
  {
    // The lock is released for the sweep so that the jobs' MeasureObservers can take it for each
    // measure call; holding it here would block them.
    py::gil_scoped_release unlocked;
    outcome = runSweep(plan, options,
                       [&] { return results.failed() || (signals && signals->stopRequested()); });
  }
  // The flag is read before reset destroys the StopOnSignals that holds it.
  const bool interrupted = signals && signals->stopRequested();
  signals.reset();
  // A measure's or progress's error wins over Ctrl-C; only a sweep that stopped while the flag was
  // up becomes KeyboardInterrupt.
  results.rethrow();
  if (outcome.stopped && interrupted) {
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw py::error_already_set();
  }
  // total is the planned run count, so every planned run must have ended for columns to find it.
  return measures.empty() ? py::dict() : results.columns(measures, total);
}

py::list parameterTable(const std::optional<std::vector<std::string>>& given) {
  // Each range is computed from `earlier`, which holds the values settled for the parameters
  // listed before it.
  RunParameters earlier;
  if (given) {
    ParameterSources sources;
    sources.sets = *given;
    earlier = baseParameters(sources);
  }
  py::list rows;
  // The rows follow NAMED_PARAMETERS order, which is also the order the bounds build up in.
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    const AcceptedRange range = parameter.bounds(earlier, MODEL_WORLD);
    py::list boundedBy;
    for (const char* name : parameter.boundedBy) {
      if (name != nullptr) boundedBy.append(name);
    }
    py::dict row;
    row["name"] = parameter.name;
    row["label"] = parameter.label;
    row["lowest"] = range.lowest;
    row["highest"] = range.highest;
    row["bounds"] = boundsInWords(parameter, earlier, MODEL_WORLD);
    row["bounded_by"] = py::tuple(boundedBy);
    rows.append(row);
    // Without a world given, each bound is the widest: a parameter that bounds
    // none takes its highest value, one that others bound its lowest.
    if (!given) {
      parameter.boundedBy[0] == nullptr ? earlier.*parameter.field = range.highest
                                        : earlier.*parameter.field = range.lowest;
    }
  }
  return rows;
}

py::dict answersOf(const std::string& file) {
  // Values are keyed by each named parameter's name, whatever order the file gave them in.
  const RunParameters parameters = readAnswersFile(file);
  py::dict values;
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    values[parameter.name] = parameters.*parameter.field;
  }
  return values;
}

// A table's columns from its CSV text or file, as tableColumns gives them.
py::tuple tableTextColumns(const std::string& table, const std::string& text) {
  return tableColumns(text, columnsOf(tableKindNamed(table)));
}

py::tuple tableFileColumns(const std::string& table, const std::string& path) {
  // Binary mode keeps the bytes as they are, so the read length matches file_size.
  std::ifstream file(path, std::ios::binary);
  std::error_code error;
  std::string text(std::filesystem::file_size(path, error), '\0');
  // file_size reports through `error` instead of throwing, so a missing file and a short read give
  // the same RunFailure.
  if (error || !file.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    throw RunFailure("cannot read table " + path);
  }
  return tableTextColumns(table, text);
}

py::list columnKinds(const std::string& table) {
  py::list columns;
  for (const ColumnKind& column : columnsOf(tableKindNamed(table))) {
    // Each column is a (name, holds) pair, in the table's column order.
    columns.append(py::make_tuple(column.name, column.holds));
  }
  return columns;
}

}  // namespace

}  // namespace hunters

PYBIND11_MODULE(_engine, module) {
  using namespace hunters;
  module.doc() = "The hunters model and the lab's tables and sweeps, in C++.";
  // UsageError is caught before CommandError, so a refusal becomes ValueError; any other exception
  // passes on to pybind11's own translators.
  py::register_exception_translator([](std::exception_ptr error) {
    try {
      if (error) std::rethrow_exception(error);
    } catch (const UsageError& refusal) {
      PyErr_SetString(PyExc_ValueError, refusal.what());
    } catch (const CommandError& failure) {
      PyErr_SetString(PyExc_RuntimeError, failure.what());
    }
  });
  defineRun(module, [](py::object params, py::object seed, std::optional<std::string> stopAt) {
    const py::module_ arguments = py::module_::import("hunters._arguments");
    // hunters._arguments turns params and seed into assignments and a seed, which then face the
    // same checks as run_tables.
    const auto assignments = arguments.attr("assignments")(params).cast<std::vector<std::string>>();
    const auto runSeed = arguments.attr("seed_of")(seed).cast<uint32_t>();
    return std::make_unique<PythonRun>(checkedParameters(assignments), runSeed,
                                       endRuleOf(endingNamed(stopAt)));
  });
  module.def("value_list", [](const std::string& text) { return parseValueList(text); });
  module.def("run_tables", &runTables);
  module.def("sweep_tables", &sweepTables);
  // The None default is read as no world given, so each bound is the widest.
  module.def("parameter_table", &parameterTable, py::arg("given") = py::none());
  module.def("answers", &answersOf);
  module.def("column_kinds", &columnKinds);
  module.def("table_text_columns", &tableTextColumns);
  module.def("table_file_columns", &tableFileColumns);
  module.def("table_names", [] {
    std::vector<std::string> names;
    for (const ModuleTable& table : moduleTables()) names.emplace_back(table.name);
    return names;
  });
  module.def("check_assignment", [](const std::string& text) {
    const auto [parameter, value] = parseAssignment(text);
    // Gives back the parameter's name and value as parsed from the text.
    return py::make_tuple(parameter->name, value);
  });
  // Exposed so Python can check jobs against the same limit sweep_tables enforces.
  module.attr("MAX_JOBS") = MAX_JOBS;
}
