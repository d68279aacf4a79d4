// hunters-lab run: one run, headless, with the outputs asked for.
#include <filesystem>
#include <iostream>

#include "lab/census_file.h"
#include "lab/census_table.h"
#include "model/simulation.h"
#include "os/environment.h"
#include "os/files.h"
#include "output/diagnostics.h"
#include "output/generation_report.h"
#include "output/output_files.h"
#include "output/run_log.h"
#include "page/run_charts.h"
#include "page/run_page.h"
#include "page/run_recorder.h"
#include "programs/hunters-lab/lab_commands.h"

namespace hunters {

uint32_t seedOption(const std::string& text) {
  const std::optional<uint32_t> seed = parseSeed(text);
  if (!seed) throw UsageError("--seed " + text + ": not a whole number from 0 to 4294967295");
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
  bool close(Diagnostics& diagnostics) { return files_.close(diagnostics); }

 private:
  OutputFiles files_;
  GenerationReport report_;
  RunLog log_;
};

// The run's parameters, within the dialogue's bounds.
RunParameters checkedParameters(const ParameterSources& sources) {
  const RunParameters parameters = baseParameters(sources);
  if (const std::string problem = checkParameters(parameters); !problem.empty()) {
    throw UsageError(problem);
  }
  return parameters;
}

// Opens the table's file under a temporary name before the run; none for no
// table or standard output.
void openTable(const std::string& csv, std::optional<ReplacementFile>& table) {
  if (csv.empty() || csv == "-") return;
  table.emplace(csv);
  if (!table->opened()) throw UsageError("cannot write table " + csv);
}

// Writes the run's rows under the header; false when the file failed.
bool writeTable(const std::string& csv, std::optional<ReplacementFile>& table, RowSpool& rows,
                LabConsole& console) {
  std::ostream& out = table ? table->stream() : console.out;
  out << CENSUS_HEADER << '\n';
  const bool written = rows.copyTo(out) && out.flush() && (!table || table->commit());
  if (!written) console.diagnostics.error("could not write table " + csv);
  return written;
}

// The page must have a directory to go into, and must not be one; a device or
// a pipe takes it as it is.
void checkPagePlace(const std::string& html) {
  if (html.empty() || isWrittenInPlace(html)) return;
  const std::filesystem::path page(html);
  const std::filesystem::path directory = page.has_parent_path() ? page.parent_path() : ".";
  if (!isWritableDirectory(directory) || std::filesystem::is_directory(page)) {
    throw UsageError("--html " + html + ": cannot write a page there");
  }
}

// Draws the run's charts and writes its page; false, after saying why, when
// the page could not be written. Missing charts are only a warning.
bool writePage(const std::string& html, const RunRecord& record, LabConsole& console) {
  const RunCharts charts = drawRunCharts(record);
  if (charts.charts.empty()) {
    console.diagnostics.warning("the page has no charts: " + charts.problem);
  }
  if (const std::error_code error = writeRunPage(html, {record, charts})) {
    console.diagnostics.error("cannot write page " + html + ": " + error.message());
    return false;
  }
  return true;
}

}  // namespace

int runCommand(const RunOptions& options, LabConsole& console) {
  const RunParameters parameters = checkedParameters(options.parameters);
  if (!options.files.empty() && !isWritableDirectory(options.files)) {
    throw UsageError("--files " + options.files + ": not a directory this program can write in");
  }
  checkPagePlace(options.html);
  // Every argument is checked before anything is opened.
  const std::optional<uint32_t> givenSeed =
      options.seed.empty() ? std::nullopt : std::optional(seedOption(options.seed));
  std::optional<ReplacementFile> table;
  openTable(options.csv, table);
  const uint32_t seed = givenSeed ? *givenSeed : seedFromClock(console, "run");

  RunObservers observers;
  RowSpool rows;
  CensusTable census({options.run, options.repetition}, rows);
  if (!options.csv.empty()) observers.add(census);
  std::optional<ReportFiles> files;
  if (!options.files.empty()) files.emplace(options.files).addTo(observers);
  RunRecorder recorder;
  if (!options.html.empty()) observers.add(recorder);
  const RunEnd end = runSimulation(parameters, seed, observers);

  ExitStatus status =
      files && !files->close(console.diagnostics) ? ExitStatus::Failure : ExitStatus::Success;
  if (!options.csv.empty() && !writeTable(options.csv, table, rows, console)) {
    status = ExitStatus::Failure;
  }
  // Like the table, a page that cannot be written after the run is a failure of the run.
  if (!options.html.empty() && !writePage(options.html, recorder.record(), console)) {
    status = ExitStatus::Failure;
  }
  if (options.csv.empty() && options.files.empty() && options.html.empty()) {
    console.out << "seed " << seed << ": " << end.generationsRun << " generations run"
                << (end.extinct ? ", ended by extinction" : "") << std::endl;
  }
  return exitCode(status);
}

}  // namespace hunters
