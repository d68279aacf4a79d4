// hunters-lab merge and plot: working on tables already written.
#include <filesystem>

#include "lab/merge_tables.h"
#include "lab/strategy_chart.h"
#include "output/diagnostics.h"
#include "programs/hunters-lab/lab_commands.h"

namespace hunters {

int mergeCommand(const MergeOptions& options, LabConsole&) {
  std::vector<std::filesystem::path> parts(options.parts.begin(), options.parts.end());
  mergeTables(parts, options.output, options.runs);
  return exitCode(ExitStatus::Success);
}

int plotCommand(const PlotOptions& options, LabConsole& console) {
  if (!isChartFileName(options.output)) {
    throw UsageError("-o " + options.output + ": the chart's file must end in .svg or .png");
  }
  return drawChart(options.table, options.output, console.diagnostics);
}

}  // namespace hunters
