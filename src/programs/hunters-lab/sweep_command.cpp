// hunters-lab sweep: many runs on threads into one table, or a plan of command
// lines for other machines.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string_view>
#include <thread>

#include "lab/charts/outcome_chart.h"
#include "lab/charts/strategy_chart.h"
#include "lab/sweeps/sweep_runner.h"
#include "lab/tables/census_file.h"
#include "lab/tables/output_lock.h"
#include "os/files.h"
#include "os/programs.h"
#include "os/signals.h"
#include "output/diagnostics.h"
#include "programs/hunters-lab/experiment_file.h"
#include "programs/hunters-lab/lab_commands.h"
#include "programs/hunters-lab/plan_scripts.h"

namespace hunters {

namespace {

// One self-contained command line per run of `program` (this one), each
// writing its own part table.
void writePlan(const SweepPlan& plan, const SweepCommandOptions& options,
               std::string_view program) {
  const std::filesystem::path planFile = options.plan;
  const std::unique_ptr<TargetLock> lock = lockOutput(planFile, program);
  const std::filesystem::path parts = std::filesystem::absolute(
      options.parts.empty() ? planFile.string() + ".parts" : options.parts);
  std::error_code error;
  std::filesystem::create_directories(parts, error);
  if (error || !isWritableDirectory(parts)) {
    throw UsageError("cannot make the parts directory " + parts.string());
  }
  ReplacementFile file(planFile);
  if (!file.opened()) throw UsageError("cannot write plan " + planFile.string());
  const std::string command = shellQuoted(currentExecutable(program).string());
  const size_t digits = std::to_string(std::max<uint32_t>(plan.runCount(), 1) - 1).size();
  std::ostream& out = file.stream();
  for (uint32_t run = 0; run < plan.runCount(); ++run) {
    const PlannedRun planned = plan.runAt(run);
    std::string number = std::to_string(run);
    number.insert(0, digits - number.size(), '0');
    out << command << " run --run " << run << " --repetition " << planned.repetition << " --seed "
        << planned.seed;
    for (const RunParameter& parameter : NAMED_PARAMETERS) {
      out << " --set " << parameter.name << '=' << planned.parameters.*parameter.field;
    }
    out << " --csv " << shellQuoted((parts / ("run-" + number + ".csv")).string());
    if (!options.stopAt.empty()) out << " --stop-at " << options.stopAt;
    // The other tables only when asked for, so that a plan without them stays as it was.
    if (!options.roundsCsv.empty()) {
      out << " --rounds-csv " << shellQuoted((parts / ("run-" + number + ".rounds.csv")).string());
    }
    if (!options.runsCsv.empty()) {
      out << " --runs-csv " << shellQuoted((parts / ("run-" + number + ".runs.csv")).string());
    }
    out << '\n';
  }
  if (!file.commit()) throw UsageError("cannot write plan " + planFile.string());
}

void checkOutputs(const SweepCommandOptions& options, std::string_view program) {
  const bool runs = options.experiment.save.empty();
  if (runs && options.plan.empty() && options.csv.empty()) {
    throw UsageError("sweep needs --csv FILE for its table, or --plan FILE");
  }
  if (!runs) checkOutputPlace(options.experiment.save, "--save-config", "file");
  if (options.csv == "-")
    throw UsageError("sweep writes its table to a file, not to standard output");
  // The table is read back to resume and rewritten in run order at the end.
  if (!options.csv.empty() && isWrittenInPlace(options.csv)) {
    throw UsageError("--csv " + options.csv + ": sweep needs a plain file, which it reads back");
  }
  if (!options.csv.empty()) checkOutputPlace(options.csv, "--csv", "table");
  // The other tables are read back like the census table: plain files of their own.
  std::vector<std::string> tables{options.csv};
  for (const auto& [table, option] :
       {std::pair{&options.roundsCsv, "--rounds-csv"}, std::pair{&options.runsCsv, "--runs-csv"}}) {
    if (table->empty()) continue;
    if (options.csv.empty() && options.plan.empty()) {
      throw UsageError(std::string(option) + " goes with --csv or --plan");
    }
    if (*table == "-" || isWrittenInPlace(*table)) {
      throw UsageError(std::string(option) + " " + *table +
                       ": sweep needs a plain file, which it reads back");
    }
    checkOutputPlace(*table, option, "table");
    if (std::find(tables.begin(), tables.end(), *table) != tables.end()) {
      throw UsageError(std::string(option) + " " + *table + ": another table's file");
    }
    tables.push_back(*table);
  }
  if (!options.plan.empty()) checkOutputPlace(options.plan, "--plan", "plan");
  if (!options.plot.empty()) checkChartPlace(options.plot, "--plot");
  // A plan is read line by line and each line run by a shell: what goes in it
  // must stay on its line.
  if (!options.plan.empty()) checkPlanPaths(options.plan, options.parts, program);
  if (options.repeat < 1) throw UsageError("--repeat must be 1 or more");
  if (options.jobs < 0 || options.jobs > MAX_JOBS) {
    throw UsageError("--jobs must be from 1 to " + std::to_string(MAX_JOBS));
  }
}

// The chart's grid, refused before the first run when it cannot be read.
void checkChartGrid(const SweepCommandOptions& options, const std::vector<Variation>& variations) {
  if (options.plot.empty()) {
    if (!options.facets.rows.empty() || !options.facets.columns.empty()) {
      throw UsageError("--facet-rows and --facet-cols need --plot FILE for their chart");
    }
    return;
  }
  std::vector<FacetFactor> varied;
  for (const Variation& variation : variations) {
    std::set<int64_t> values(variation.values.begin(), variation.values.end());
    if (values.size() > 1)
      varied.push_back({variation.parameter->name, {values.begin(), values.end()}});
  }
  facetGrid(varied, options.plotX, options.facets);
}

// The sweep as an experiment file that --config reads back: the base
// parameters, the variations, the repetitions, the seed and the outputs.
std::string sweepExperiment(const SweepCommandOptions& options, const RunParameters& base,
                            const std::vector<const RunParameter*>& varied, uint32_t seed,
                            const std::string& heading) {
  std::vector<ExperimentSetting> settings = parameterSettings(base, varied);
  if (!options.vary.empty()) settings.push_back({"vary", options.vary, true, false});
  settings.push_back({"repeat", {std::to_string(options.repeat)}, false, true});
  settings.push_back({"seed", {std::to_string(seed)}, false, true});
  if (!options.stopAt.empty()) settings.push_back({"stop-at", {options.stopAt}, false, false});
  for (const auto& [key, value] :
       {std::pair{"csv", &options.csv}, std::pair{"plot", &options.plot},
        std::pair{"plan", &options.plan}, std::pair{"parts", &options.parts}}) {
    if (!value->empty()) settings.push_back({key, {*value}, false, false});
  }
  return experimentText(heading, settings);
}

}  // namespace

ExitStatus sweepCommand(const SweepCommandOptions& options, LabConsole& console) {
  const std::string_view program = console.diagnostics.program();
  const std::vector<Variation> variations = parseVariations(options.vary);
  std::vector<const RunParameter*> varied;
  for (const Variation& variation : variations) varied.push_back(variation.parameter);
  const RunParameters base = baseParameters(options.parameters, varied);
  if (!options.plotX.empty()) {
    if (options.plot.empty()) throw UsageError("--plot-x needs --plot FILE for its chart");
    if (std::find(varied.begin(), varied.end(), &parameterNamed(options.plotX)) == varied.end()) {
      throw UsageError("--plot-x " + options.plotX + ": the sweep does not vary it");
    }
  }
  checkChartGrid(options, variations);
  checkOutputs(options, program);
  // The bounds do not depend on the seed: check them before one is drawn.
  SweepPlan(base, variations, options.repeat, 0).check();
  if (options.resume && !options.seed) {
    throw UsageError("--resume needs the --seed of the sweep it finishes");
  }
  const uint32_t seed = options.seed ? seedOption(*options.seed) : seedFromClock(console, "sweep");
  const SweepPlan plan(base, variations, options.repeat, seed);
  if (!options.experiment.save.empty()) {
    writeExperimentFile(
        options.experiment.save,
        sweepExperiment(options, base, varied, seed,
                        savedExperimentHeading(console, "sweep", options.experiment.save)),
        false);
    return ExitStatus::Success;
  }
  if (!options.plan.empty()) {
    writePlan(plan, options, program);
    std::vector<std::string> otherTables;
    if (!options.roundsCsv.empty()) otherTables.emplace_back("rounds");
    if (!options.runsCsv.empty()) otherTables.emplace_back("runs");
    writePlanScripts(program, options.plan, options.parts, plan.runCount(), options.stopAt,
                     otherTables,
                     planSweepArguments(seed, options.repeat, options.vary, base, varied));
    // Beside the plan, the sweep it spreads out, to write it again.
    const std::string beside = options.plan + ".toml";
    writeExperimentFile(
        beside,
        sweepExperiment(
            options, base, varied, seed,
            besideExperimentHeading(console, "The sweep that " + options.plan + " spreads out",
                                    "sweep", beside, "writes the same plan again.")),
        true);
    return ExitStatus::Success;
  }

  SweepOptions run;
  run.program = console.diagnostics.program();
  run.tables.push_back({options.csv, TableKind::Census});
  if (!options.roundsCsv.empty()) run.tables.push_back({options.roundsCsv, TableKind::Rounds});
  if (!options.runsCsv.empty()) run.tables.push_back({options.runsCsv, TableKind::Runs});
  run.jobs = options.jobs > 0
                 ? options.jobs
                 : std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
  run.resume = options.resume;
  run.ending = runEndingOf(options.stopAt);
  run.progress = console.errorsAreTerminal ? &console.diagnostics.stream() : nullptr;
  StopOnSignals signals;
  const SweepOutcome outcome = runSweep(plan, run, [&] { return signals.stopRequested(); });
  if (outcome.stopped) {
    console.diagnostics.error("stopped; " + std::to_string(outcome.runsInTable) + " of " +
                              std::to_string(plan.runCount()) + " runs are in " + options.csv +
                              " (add --resume to finish them)");
    return stoppedBySignal(signals.signalNumber());
  }
  // Beside the table, the experiment that made it, to make it again.
  const std::string beside = options.csv + ".toml";
  writeExperimentFile(
      beside,
      sweepExperiment(options, base, varied, seed,
                      besideExperimentHeading(console, "The experiment that made " + options.csv,
                                              "sweep", beside, "makes the same table again.")),
      true);
  if (!options.plot.empty() && !options.plotX.empty()) {
    drawOutcomeChart(options.csv, options.plotX, options.facets, options.plot,
                     console.diagnostics.program());
  } else if (!options.plot.empty()) {
    drawChart(options.csv, options.facets, options.plot, console.diagnostics.program());
  }
  return ExitStatus::Success;
}

}  // namespace hunters
