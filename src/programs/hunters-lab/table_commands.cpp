// hunters-lab merge and plot: working on tables already written.
#include <filesystem>

#include "lab/charts/outcome_chart.h"
#include "lab/charts/strategy_chart.h"
#include "lab/tables/merge_tables.h"
#include "lab/tables/output_lock.h"
#include "os/files.h"
#include "output/diagnostics.h"
#include "programs/hunters-lab/lab_commands.h"

namespace hunters {

ExitStatus mergeCommand(const MergeOptions& options, LabConsole& console) {
  const std::filesystem::path output = options.output;
  checkOutputPlace(output, "-o", "table");
  const std::unique_ptr<TargetLock> lock = lockOutput(output, console.diagnostics.program());
  std::vector<std::filesystem::path> parts(options.parts.begin(), options.parts.end());
  mergeTables(parts, output, options.runs, runEndingOf(options.stopAt));
  return ExitStatus::Success;
}

ExitStatus plotCommand(const PlotOptions& options, LabConsole& console) {
  checkChartPlace(options.output, "-o");
  if (options.x.empty()) {
    drawChart(options.table, options.facets, options.output, console.diagnostics.program());
  } else {
    drawOutcomeChart(options.table, options.x, options.facets, options.output,
                     console.diagnostics.program());
  }
  return ExitStatus::Success;
}

}  // namespace hunters
