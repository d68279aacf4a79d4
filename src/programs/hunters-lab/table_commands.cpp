// hunters-lab merge and plot: working on tables already written.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>

#include "lab/charts/outcome_chart.h"
#include "lab/charts/strategy_chart.h"
#include "lab/sweeps/base_parameters.h"
#include "lab/sweeps/sweep_plan.h"
#include "lab/tables/merge_tables.h"
#include "lab/tables/output_lock.h"
#include "os/files.h"
#include "output/diagnostics.h"
#include "programs/hunters-lab/lab_commands.h"
#include "programs/hunters-lab/output_names.h"

namespace hunters {

namespace {

// Each kind is tried in order, and the given name has " table" appended before it is compared with
// that kind's table name, so "rounds" is sought as "rounds table". A name that matches no kind is
// refused with a UsageError instead of falling back to a default.
TableKind kindNamed(const std::string& name) {
  for (const TableKind kind :
       {TableKind::Census, TableKind::Rounds, TableKind::Runs, TableKind::Agents}) {
    if (tableName(kind) == name + " table") return kind;
  }
  throw UsageError("--kind " + name + ": not census, rounds, runs or agents");
}

// How a plan names its runs' parts of a table of `kind`.
std::string partName(TableKind kind) {
  // The array is indexed by the kind's underlying value, so its entries must follow the order of
  // the TableKind values Census, Rounds, Runs, Agents.
  constexpr std::array<const char*, 4> NAMES{"run-N.csv", "run-N.rounds.csv", "run-N.runs.csv",
                                             "run-N.agents.csv"};
  return NAMES[static_cast<size_t>(kind)];
}

// The parts given, each directory among them as the parts of `kind` it holds.
std::vector<std::filesystem::path> partsGiven(const std::vector<std::string>& given,
                                              TableKind kind) {
  std::vector<std::filesystem::path> parts;
  for (const std::string& part : given) {
    std::error_code error;
    // A path that is not a directory, including one that does not exist or cannot be examined, is
    // kept as a single part file. Any error goes into the error code rather than being thrown.
    if (!std::filesystem::is_directory(part, error)) {
      parts.emplace_back(part);
      continue;
    }
    std::vector<std::filesystem::path> found = partsIn(part, kind);
    // An empty table from no parts at all would pass for a merge.
    if (found.empty()) {
      throw UsageError("the parts directory " + part + " holds no " + tableName(kind) + " parts (" +
                       partName(kind) + ")");
    }
    // The parts found in a directory are moved in after any parts named before it, so the order of
    // the command line is kept.
    for (std::filesystem::path& each : found) parts.push_back(std::move(each));
  }
  return parts;
}

// The sweep the parts must belong to, when --seed names one.
std::optional<SweepPlan> sweepOfParts(const MergeOptions& options) {
  // Any of these options away from its default describes a sweep. That only makes sense together
  // with --seed, which is needed to rebuild the sweep.
  const bool described = !options.vary.empty() || options.repeat != 1 ||
                         !options.parameters.sets.empty() ||
                         !options.parameters.answersFile.empty();
  if (!options.seed) {
    if (described) {
      throw UsageError(
          "--vary, --repeat, --set and --answers go with --seed: the sweep whose "
          "runs the parts must be");
    }
    return std::nullopt;
  }
  if (options.repeat < 1) throw UsageError("--repeat must be 1 or more");
  const std::vector<Variation> variations = parseVariations(options.vary);
  std::vector<const RunParameter*> varied;
  for (const Variation& variation : variations) varied.push_back(variation.parameter);
  // The plan is rebuilt from the same options a sweep takes, so that mergeCommand can check each
  // run block of the parts against the runs this sweep would make.
  return SweepPlan(baseParameters(options.parameters, varied), variations, options.repeat,
                   seedOption(*options.seed));
}

}  // namespace

ExitStatus mergeCommand(const MergeOptions& options, LabConsole& console) {
  const std::filesystem::path output = options.output;
  checkOutputPlace(output, "-o", "table");
  const std::optional<SweepPlan> sweep = sweepOfParts(options);
  // An explicit --runs must agree with the rebuilt sweep. For example, --runs 12 with a sweep of 8
  // runs is refused.
  if (sweep && options.runs && *options.runs != sweep->runCount()) {
    throw UsageError("--runs " + std::to_string(*options.runs) + ": the sweep has " +
                     std::to_string(sweep->runCount()) + " runs");
  }
  // The run count comes from the sweep when --seed was given, otherwise from --runs. With neither,
  // it stays empty.
  const std::optional<uint32_t> runs =
      sweep ? std::optional<uint32_t>(sweep->runCount()) : options.runs;
  const std::vector<std::filesystem::path> parts =
      partsGiven(options.parts, kindNamed(options.kind));
  std::vector<NamedFile> inputs{{"--answers", options.parameters.answersFile}};
  for (const std::filesystem::path& part : parts) inputs.push_back({"the part", part.string()});
  // Every part is listed as an input, including the ones found inside directories, so the check of
  // -o covers each file actually read.
  checkOutputNames({{"-o", options.output}}, inputs);
  // The lock lives until the function returns, so it covers the whole merge.
  const std::unique_ptr<TargetLock> lock = lockOutput(output, console.diagnostics.program());
  std::function<bool(const RunBlock&)> belongs;
  // Without a seed, belongs stays empty. The lambda holds a reference to sweep, which outlives the
  // call to mergeTables.
  if (sweep) belongs = [&sweep](const RunBlock& block) { return isRunOf(*sweep, block); };
  mergeTables(parts, output, runs, runEndingOf(options.stopAt), belongs);
  return ExitStatus::Success;
}

ExitStatus plotCommand(const PlotOptions& options, LabConsole& console) {
  checkChartPlace(options.output, "-o");
  checkOutputNames({{"-o", options.output}}, {{"the table", options.table}});
  // An empty --x draws the strategy chart. Otherwise the outcome chart is drawn over that
  // parameter.
  if (options.x.empty()) {
    drawChart(options.table, options.facets, options.output, console.diagnostics.program());
  } else {
    drawOutcomeChart(options.table, options.x, options.facets, options.output,
                     console.diagnostics.program());
  }
  return ExitStatus::Success;
}

}  // namespace hunters
