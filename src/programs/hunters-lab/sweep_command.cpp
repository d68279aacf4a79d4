// hunters-lab sweep: many runs on threads into one table, or a plan of command
// lines for other machines.
#include <algorithm>
#include <array>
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
#include "programs/hunters-lab/output_names.h"
#include "programs/hunters-lab/plan_scripts.h"

namespace hunters {

namespace {

// The parts directory of a plan: FILE.parts unless --parts names another.
std::string partsOf(const SweepCommandOptions& options) {
  return options.parts.empty() ? options.plan + ".parts" : options.parts;
}

// The experiment written beside what the sweep makes: its table, or its plan
// when that is a file (nothing goes beside a device or a pipe).
std::string besideExperimentOf(const SweepCommandOptions& options) {
  const std::string& made = options.plan.empty() ? options.csv : options.plan;
  return made.empty() || hasNothingBeside(made) ? "" : made + ".toml";
}

// Every file the sweep writes but its experiment, each by the option that names it.
std::vector<NamedFile> outputsOf(const SweepCommandOptions& options) {
  if (options.plan.empty()) {
    return {{"--csv", options.csv},
            {"--rounds-csv", options.roundsCsv},
            {"--runs-csv", options.runsCsv},
            {"--agents-csv", options.agentsCsv},
            {"--plot", options.plot}};
  }
  std::vector<NamedFile> outputs{{"--plan", options.plan}, {"--parts", partsOf(options)}};
  if (!hasNothingBeside(options.plan)) {
    outputs.push_back({"the Slurm script beside --plan", options.plan + ".sbatch"});
    outputs.push_back({"the merge script beside --plan", options.plan + ".merge"});
  }
  return outputs;
}

void checkSweepOutputNames(const SweepCommandOptions& options) {
  checkExperimentOutputNames(
      outputsOf(options),
      {"the experiment beside --" + std::string(options.plan.empty() ? "csv" : "plan"),
       besideExperimentOf(options)},
      {"--config", options.experiment.config}, {"--answers", options.parameters.answersFile},
      {"--save-config", options.experiment.save});
}

// One self-contained command line per run of `program` (this one), each
// writing its own part table.
void writePlan(const SweepPlan& plan, const SweepCommandOptions& options,
               std::string_view program) {
  const std::filesystem::path planFile = options.plan;
  const std::unique_ptr<TargetLock> lock = lockOutput(planFile, program);
  const std::filesystem::path parts = std::filesystem::absolute(partsOf(options));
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
    if (!options.agentsCsv.empty()) {
      out << " --agents-csv " << shellQuoted((parts / ("run-" + number + ".agents.csv")).string());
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
       {std::pair{&options.roundsCsv, "--rounds-csv"}, std::pair{&options.runsCsv, "--runs-csv"},
        std::pair{&options.agentsCsv, "--agents-csv"}}) {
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
  if (!options.plan.empty() && options.parts.empty() && hasNothingBeside(options.plan)) {
    throw UsageError("--plan " + options.plan +
                     ": a plan written into a device or a pipe gets nothing beside it; name the "
                     "directory of its runs' tables with --parts DIR");
  }
  if (!options.plot.empty()) checkChartPlace(options.plot, "--plot");
  // A plan is read line by line and each line run by a shell: what goes in it
  // must stay on its line.
  if (!options.plan.empty()) checkPlanPaths(options.plan, options.parts, program);
  checkSweepOutputNames(options);
  if (options.repeat < 1) throw UsageError("--repeat must be 1 or more");
  if (options.jobs && (*options.jobs < 1 || *options.jobs > MAX_JOBS)) {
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

// The sweep's experiment, the settings that --config reads back: the base
// parameters, then the options, the variations and the seed among them.
std::string sweepSettings(const SweepCommandOptions& options, const RunParameters& base,
                          const std::vector<const RunParameter*>& varied, uint32_t seed) {
  std::vector<ExperimentSetting> settings = parameterSettings(base, varied);
  const std::vector<ExperimentSetting> recorded =
      withValue(options.experiment.options, "seed", std::to_string(seed));
  settings.insert(settings.end(), recorded.begin(), recorded.end());
  return experimentSettingsText(settings);
}

// The settings of an experiment that shape its tables: all but how its
// charts are drawn and where a plan puts its files.
std::vector<ExperimentSetting> tableShaping(const std::string& settings, const std::string& name) {
  static constexpr std::array<std::string_view, 6> NOT_SHAPING{"plot",       "plot-x", "facet-rows",
                                                               "facet-cols", "plan",   "parts"};
  std::vector<ExperimentSetting> shaping = readExperimentText(settings, name);
  std::erase_if(shaping, [](const ExperimentSetting& setting) {
    return std::find(NOT_SHAPING.begin(), NOT_SHAPING.end(), setting.key) != NOT_SHAPING.end();
  });
  return shaping;
}

// The key of the first setting that one of `a` and `b` has and the other has
// not, or not with the same values; empty when they are alike.
std::string firstDifference(const std::vector<ExperimentSetting>& a,
                            const std::vector<ExperimentSetting>& b) {
  const auto missingFrom = [](const std::vector<ExperimentSetting>& from,
                              const ExperimentSetting& setting) {
    return std::none_of(from.begin(), from.end(), [&](const ExperimentSetting& other) {
      return other.key == setting.key && other.values == setting.values;
    });
  };
  for (const ExperimentSetting& setting : a) {
    if (missingFrom(b, setting)) return setting.key;
  }
  for (const ExperimentSetting& setting : b) {
    if (missingFrom(a, setting)) return setting.key;
  }
  return "";
}

// A UsageError, naming what differs, when the tables to resume were made by
// another experiment than this one, as the experiment beside them says.
void checkResumesTheSameExperiment(const std::string& beside, const std::string& settings,
                                   std::string_view program) {
  const std::string made = settingsOfFile(beside);
  if (made.empty()) return;
  std::vector<ExperimentSetting> before;
  try {
    before = tableShaping(made, beside);
  } catch (const UsageError&) {
    return;  // not an experiment this program wrote: the tables' own checks remain
  }
  const std::vector<ExperimentSetting> now = tableShaping(settings, beside);
  const std::string differs = firstDifference(before, now);
  if (differs.empty()) return;
  const std::string what = findParameter(differs) != nullptr ? differs : "--" + differs;
  throw UsageError("--resume: " + what + " is not what the tables were made with (" + beside +
                   "); finish them with " + std::string(program) + " sweep --config " + beside +
                   " --resume");
}

// A UsageError when the experiment beside what the sweep makes is the file
// read and the sweep would write another experiment into it.
void checkBesideIsNotChanged(const SweepCommandOptions& options, const std::string& settings) {
  const std::string beside = besideExperimentOf(options);
  if (beside.empty() || options.experiment.config.empty() ||
      !namesSameFile(beside, options.experiment.config) ||
      settingsOfFile(options.experiment.config) == settings) {
    return;
  }
  throw UsageError(
      "the experiment beside " + std::string(options.plan.empty() ? "--csv " : "--plan ") +
      (options.plan.empty() ? options.csv : options.plan) + " is the --config file " +
      options.experiment.config + ", which this command would change; write elsewhere");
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
  // What the experiment cannot hold is refused before a seed is drawn.
  sweepSettings(options, base, varied, options.seed ? seedOption(*options.seed) : 0);
  const uint32_t seed = options.seed ? seedOption(*options.seed) : seedFromClock(console, "sweep");
  const SweepPlan plan(base, variations, options.repeat, seed);
  const std::string settings = sweepSettings(options, base, varied, seed);
  if (!options.experiment.save.empty()) {
    writeExperimentFile(
        options.experiment.save,
        experimentText(savedExperimentHeading(console, "sweep", options.experiment.save), settings),
        false);
    return ExitStatus::Success;
  }
  const std::string beside = besideExperimentOf(options);
  if (options.resume) checkResumesTheSameExperiment(beside, settings, program);
  // The chart is drawn after the runs, under its own lock: one that another
  // command holds now is refused before them.
  if (!options.plot.empty()) lockOutput(options.plot, program);
  checkBesideIsNotChanged(options, settings);
  if (!options.plan.empty()) {
    writePlan(plan, options, program);
    std::vector<std::string> otherTables;
    if (!options.roundsCsv.empty()) otherTables.emplace_back("rounds");
    if (!options.runsCsv.empty()) otherTables.emplace_back("runs");
    if (!options.agentsCsv.empty()) otherTables.emplace_back("agents");
    writePlanScripts(program, options.plan, options.parts, plan.runCount(), options.stopAt,
                     otherTables,
                     planSweepArguments(seed, options.repeat, options.vary, base, varied));
    // Beside the plan, the sweep it spreads out, to write it again.
    if (!beside.empty()) {
      writeBesideExperiment(
          beside, options.experiment.config,
          experimentText(
              besideExperimentHeading(console, "The sweep that " + options.plan + " spreads out",
                                      "sweep", beside, "writes the same plan again."),
              settings),
          true);
    }
    return ExitStatus::Success;
  }

  SweepOptions run;
  run.program = console.diagnostics.program();
  run.tables.push_back({options.csv, TableKind::Census});
  if (!options.roundsCsv.empty()) run.tables.push_back({options.roundsCsv, TableKind::Rounds});
  if (!options.runsCsv.empty()) run.tables.push_back({options.runsCsv, TableKind::Runs});
  if (!options.agentsCsv.empty()) run.tables.push_back({options.agentsCsv, TableKind::Agents});
  run.jobs =
      options.jobs.value_or(std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency())));
  run.resume = options.resume;
  run.ending = runEndingOf(options.stopAt);
  run.progress = console.errorsAreTerminal ? &console.diagnostics.stream() : nullptr;
  // Beside the table, from its first run on, the experiment that makes it:
  // to make it again, and to finish it with --resume.
  run.tablesReady = [&] {
    writeBesideExperiment(
        beside, options.experiment.config,
        experimentText(besideExperimentHeading(console, "The experiment that made " + options.csv,
                                               "sweep", beside, "makes the same table again."),
                       settings),
        false);
  };
  StopOnSignals signals;
  const SweepOutcome outcome = runSweep(plan, run, [&] { return signals.stopRequested(); });
  if (outcome.stopped) {
    console.diagnostics.error("stopped; " + std::to_string(outcome.runsInTable) + " of " +
                              std::to_string(plan.runCount()) + " runs are in " + options.csv +
                              " (add --resume to finish them)");
    return stoppedBySignal(signals.signalNumber());
  }
  if (!options.plot.empty() && !options.plotX.empty()) {
    drawOutcomeChart(options.csv, options.plotX, options.facets, options.plot,
                     console.diagnostics.program());
  } else if (!options.plot.empty()) {
    drawChart(options.csv, options.facets, options.plot, console.diagnostics.program());
  }
  return ExitStatus::Success;
}

}  // namespace hunters
