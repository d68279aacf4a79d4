// hunters-lab run: one run, headless, with the outputs asked for.
#include <filesystem>
#include <iostream>
#include <memory>
#include <tuple>

#include "lab/tables/census_file.h"
#include "lab/tables/census_table.h"
#include "lab/tables/output_lock.h"
#include "lab/tables/table_kinds.h"
#include "model/simulation.h"
#include "os/environment.h"
#include "os/files.h"
#include "os/signals.h"
#include "output/diagnostics.h"
#include "output/generation_report.h"
#include "output/output_files.h"
#include "output/run_log.h"
#include "page/run_charts.h"
#include "page/run_data.h"
#include "page/run_page.h"
#include "page/run_recorder.h"
#include "programs/hunters-lab/experiment_file.h"
#include "programs/hunters-lab/lab_commands.h"
#include "programs/hunters-lab/output_names.h"

namespace hunters {

RunEnding runEndingOf(const std::string& stopAt) {
  const std::optional<RunEnding> ending = runEndingOfText(stopAt);
  if (!ending) throw UsageError("--stop-at: " + stopAtRefusal(stopAt));
  return *ending;
}

uint32_t seedOption(const std::string& text) {
  const std::optional<uint32_t> seed = parseSeed(text);
  if (!seed) {
    // An empty seed is a mistake, not a request for the clock's.
    throw UsageError("--seed " + (text.empty() ? std::string("''") : text) +
                     ": not a whole number from 0 to 4294967295");
  }
  return *seed;
}

uint32_t seedFromClock(LabConsole& console, const char* what) {
  const uint32_t seed = clockSeed();
  console.diagnostics.error(std::string(what) + " seed " + std::to_string(seed) +
                            " (from the clock)");
  return seed;
}

namespace {

// The generation report and the run log, as hunters writes them, in `directory`.
class ReportFiles {
 public:
  explicit ReportFiles(const std::filesystem::path& directory)
      : files_(directory), report_(files_.genStream()), log_(files_.logStream()) {}
  void addTo(RunObservers& observers) {
    observers.add(files_);
    observers.add(report_);
    observers.add(log_);
  }
  // The failures of the files that are not whole.
  std::vector<RunFailure> close() { return files_.close(); }

 private:
  OutputFiles files_;
  GenerationReport report_;
  RunLog log_;
};

// The run's parameters, within the dialogue's bounds.
RunParameters checkedParameters(const ParameterSources& sources) {
  const RunParameters parameters = baseParameters(sources);
  if (const std::optional<UsageError> refusal = checkParameters(parameters)) throw *refusal;
  return parameters;
}

// One table of a run: its rows held until the run ends, then written whole
// under its header: to a file, through a new name renamed into place, or to
// standard output for "-".
class RunTableOutput {
 public:
  RunTableOutput(std::string path, TableKind kind, RunLabel label)
      : path_(std::move(path)), kind_(kind), writer_(tableWriter(kind, label, rows_)) {}

  const std::string& path() const { return path_; }
  bool isFile() const { return path_ != "-"; }
  RunObserver& writer() { return *writer_; }

  // Locks the file for `program` and opens its new name, before the run.
  void open(std::string_view program) {
    if (!isFile()) return;
    lock_ = lockOutput(path_, program);
    file_.emplace(path_);
    if (!file_->opened()) {
      throw UsageError("cannot write table " + path_ + ": " + file_->error().message());
    }
  }

  // Writes the run's rows under the header, to `standardOutput` for "-"; the
  // failure, for the caller to tell before it goes on, when it could not.
  std::optional<RunFailure> write(std::ostream& standardOutput) {
    std::ostream& out = file_ ? file_->stream() : standardOutput;
    out << headerOf(kind_) << '\n';
    if (rows_.copyTo(out) && out.flush() && (!file_ || file_->commit())) return std::nullopt;
    const std::error_code error = file_ ? file_->error() : std::error_code();
    return RunFailure("could not write table " + path_ + (error ? ": " + error.message() : ""));
  }

 private:
  std::string path_;
  TableKind kind_;
  RowSpool rows_;
  std::unique_ptr<RunObserver> writer_;
  std::unique_ptr<TargetLock> lock_;
  std::optional<ReplacementFile> file_;
};

// The tables asked for, the census table first.
std::vector<std::unique_ptr<RunTableOutput>> tablesOf(const RunOptions& options) {
  std::vector<std::unique_ptr<RunTableOutput>> tables;
  for (const auto& [path, kind] : {std::pair{&options.csv, TableKind::Census},
                                   std::pair{&options.roundsCsv, TableKind::Rounds},
                                   std::pair{&options.runsCsv, TableKind::Runs},
                                   std::pair{&options.agentsCsv, TableKind::Agents}}) {
    if (path->empty()) continue;
    tables.push_back(
        std::make_unique<RunTableOutput>(*path, kind, RunLabel{options.run, options.repetition}));
  }
  return tables;
}

void checkFilePlace(const std::string& file, const char* option, const char* what) {
  if (!file.empty() && file != "-") checkOutputPlace(file, option, what);
}

// A page's maps are held in memory until it is written: refuse, before the
// run, a page larger than a browser opens well.
void checkPageSize(const RunOptions& options, const RunParameters& parameters) {
  if (options.htmlEvery < 1) throw UsageError("--html-every must be 1 or more");
  if (options.html.empty()) return;
  const uint64_t bytes = estimatedDataBytes(parameters, options.htmlEvery);
  if (bytes <= MAX_PAGE_DATA_BYTES) return;
  const uint64_t every = (bytes + MAX_PAGE_DATA_BYTES - 1) / MAX_PAGE_DATA_BYTES *
                         static_cast<uint64_t>(options.htmlEvery);
  constexpr uint64_t MEGABYTE = uint64_t{1} << 20;
  throw UsageError("--html " + options.html + ": the page would take about " +
                   std::to_string(bytes / MEGABYTE) + " MB, more than the " +
                   std::to_string(MAX_PAGE_DATA_BYTES / MEGABYTE) +
                   " MB a page may; keep the maps of fewer generations with --html-every " +
                   std::to_string(every));
}

// The experiment file written beside the census table: none for standard
// output, a device or a pipe, or a run of a plan, whose experiment lies beside the plan.
std::string besideExperimentOf(const RunOptions& options) {
  if (options.csv.empty() || options.csv == "-" || hasNothingBeside(options.csv) ||
      options.partOfPlan) {
    return "";
  }
  return options.csv + ".toml";
}

// Every file the run writes but its experiment, each by the option that names it.
std::vector<NamedFile> outputsOf(const RunOptions& options) {
  std::vector<NamedFile> outputs{{"--csv", options.csv},
                                 {"--rounds-csv", options.roundsCsv},
                                 {"--runs-csv", options.runsCsv},
                                 {"--agents-csv", options.agentsCsv},
                                 {"--html", options.html}};
  if (!options.files.empty()) {
    for (const char* file : {"gen_output.dat", "log_output.dat"}) {
      outputs.push_back({"--files", (std::filesystem::path(options.files) / file).string()});
    }
  }
  return outputs;
}

void checkOutputs(const RunOptions& options, const RunParameters& parameters) {
  if (!options.files.empty() && !isWritableDirectory(options.files)) {
    throw UsageError("--files " + options.files + ": not a directory this program can write in");
  }
  // Each output a file of its own; standard output for one table at most.
  std::vector<std::string> toStandardOutput;
  for (const auto& [file, option, what] : {std::tuple{&options.csv, "--csv", "table"},
                                           std::tuple{&options.roundsCsv, "--rounds-csv", "table"},
                                           std::tuple{&options.runsCsv, "--runs-csv", "table"},
                                           std::tuple{&options.agentsCsv, "--agents-csv", "table"},
                                           std::tuple{&options.html, "--html", "page"}}) {
    checkFilePlace(*file, option, what);
    if (*file != "-") continue;
    if (!toStandardOutput.empty()) {
      throw UsageError(toStandardOutput.front() + " and " + option + " name the same file -");
    }
    toStandardOutput.emplace_back(option);
  }
  checkExperimentOutputNames(
      outputsOf(options), {"the experiment beside --csv", besideExperimentOf(options)},
      {"--config", options.experiment.config}, {"--answers", options.parameters.answersFile},
      {"--save-config", options.experiment.save});
  checkPageSize(options, parameters);
  checkFilePlace(options.experiment.save, "--save-config", "file");
}

// The run's experiment, the settings that --config reads back.
std::string runSettings(const RunOptions& options, const RunParameters& parameters, uint32_t seed) {
  std::vector<ExperimentSetting> settings = parameterSettings(parameters);
  std::vector<ExperimentSetting> recorded =
      withValue(withValue(options.experiment.options, "seed", std::to_string(seed)), "delay",
                std::to_string(parameters.sleepDelay));
  // The delay is the page's: a run without one has none to keep.
  if (options.html.empty() && !options.delay) {
    std::erase_if(recorded, [](const ExperimentSetting& s) { return s.key == "delay"; });
  }
  settings.insert(settings.end(), recorded.begin(), recorded.end());
  return experimentSettingsText(settings);
}

// A UsageError when the experiment beside the table is the file read and
// this run would write another experiment into it.
void checkBesideIsNotChanged(const RunOptions& options, const std::string& settings) {
  const std::string beside = besideExperimentOf(options);
  if (beside.empty() || options.experiment.config.empty() ||
      !namesSameFile(beside, options.experiment.config) ||
      settingsOfFile(options.experiment.config) == settings) {
    return;
  }
  throw UsageError("--csv " + options.csv + ": the experiment beside it is the --config file " +
                   options.experiment.config +
                   ", which this command would change; write the table elsewhere");
}

// The lock on writing `file`, when it is a file.
std::unique_ptr<TargetLock> lockFile(const std::string& file, std::string_view program) {
  return file.empty() || file == "-" ? nullptr : lockOutput(file, program);
}

// Draws the run's charts for its page; missing charts are only a warning.
RunCharts drawPageCharts(const RunRecord& record, LabConsole& console) {
  RunCharts charts = drawRunCharts(record);
  if (charts.charts.empty()) {
    console.diagnostics.warning("the page has no charts: " + charts.problem);
  }
  return charts;
}

ExitStatus stoppedBy(const StopOnSignals& signals, LabConsole& console) {
  console.diagnostics.error("stopped; the run's table and page were not written");
  return stoppedBySignal(signals.signalNumber());
}

// Writes every table, and tells each that could not be written as it fails:
// then the run fails.
ExitStatus writeTables(const std::vector<std::unique_ptr<RunTableOutput>>& tables,
                       LabConsole& console) {
  ExitStatus status = ExitStatus::Success;
  for (const auto& table : tables) {
    if (const std::optional<RunFailure> failure = table->write(console.out)) {
      console.diagnostics.error(failure->what());
      status = failure->status();
    }
  }
  return status;
}

}  // namespace

ExitStatus runCommand(const RunOptions& options, LabConsole& console) {
  RunParameters parameters = checkedParameters(options.parameters);
  if (options.delay) parameters.sleepDelay = *options.delay;
  checkOutputs(options, parameters);
  // A seed given is checked now; one from the clock is drawn once nothing can be refused.
  const uint32_t givenSeed = options.seed ? seedOption(*options.seed) : 0;
  // The experiment is written after the run: what it cannot hold is refused before.
  runSettings(options, parameters, givenSeed);
  if (!options.experiment.save.empty()) {
    const uint32_t seed = options.seed ? givenSeed : seedFromClock(console, "run");
    writeExperimentFile(
        options.experiment.save,
        experimentText(savedExperimentHeading(console, "run", options.experiment.save),
                       runSettings(options, parameters, seed)),
        false);
    return ExitStatus::Success;
  }
  // Every argument is checked before anything is opened.
  const std::vector<std::unique_ptr<RunTableOutput>> tables = tablesOf(options);
  for (const auto& table : tables) table->open(console.diagnostics.program());
  const std::unique_ptr<TargetLock> pageLock =
      lockFile(options.html, console.diagnostics.program());
  const uint32_t seed = options.seed ? givenSeed : seedFromClock(console, "run");
  const std::string settings = runSettings(options, parameters, seed);
  checkBesideIsNotChanged(options, settings);

  RunObservers observers;
  for (const auto& table : tables) observers.add(table->writer());
  std::optional<ReportFiles> files;
  if (!options.files.empty()) files.emplace(options.files).addTo(observers);
  RunRecorder recorder(options.htmlEvery);
  if (!options.html.empty()) observers.add(recorder);
  const StopOnSignals signals;
  const RunEnd end = runSimulation(
      parameters, seed, observers, [&] { return signals.stopRequested(); },
      endRuleOf(runEndingOf(options.stopAt)));
  if (end.stopped) return stoppedBy(signals, console);
  // gnuplot may take a while: a stop meanwhile leaves no output half done.
  const RunCharts charts =
      options.html.empty() ? RunCharts{} : drawPageCharts(recorder.record(), console);
  if (signals.stopRequested()) return stoppedBy(signals, console);

  ExitStatus status = ExitStatus::Success;
  for (const RunFailure& failure : files ? files->close() : std::vector<RunFailure>{}) {
    console.diagnostics.warning(failure.what());
    status = failure.status();
  }
  if (const ExitStatus tablesWritten = writeTables(tables, console);
      tablesWritten != ExitStatus::Success) {
    status = tablesWritten;
  } else if (const std::string beside = besideExperimentOf(options); !beside.empty()) {
    // Beside the table, the experiment that made it, to make it again.
    writeBesideExperiment(
        beside, options.experiment.config,
        experimentText(besideExperimentHeading(console, "The experiment that made " + options.csv,
                                               "run", beside, "makes the same table again."),
                       settings),
        true);
  }
  // Like the table, a page that cannot be written after the run is a failure of the run.
  if (!options.html.empty()) writeRunPage(options.html, {recorder.record(), charts});
  if (tables.empty() && options.files.empty() && options.html.empty()) {
    console.out << "seed " << seed << ": " << end.generationsRun << " generations run"
                << (end.extinct ? ", ended by extinction" : "") << std::endl;
  }
  return status;
}

}  // namespace hunters
