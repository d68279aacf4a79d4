// hunters-lab merge and plot: working on tables already written.
#include <filesystem>

#include "lab/lab_commands.h"
#include "lab/lab_error.h"
#include "lab/merge_tables.h"
#include "lab/strategy_chart.h"

// Converts the part names into paths for mergeTables; returns 0 once mergeTables returns.
int mergeCommand(const MergeOptions& options) {
  std::vector<std::filesystem::path> parts(options.parts.begin(), options.parts.end());
  mergeTables(parts, options.output, options.runs);
  return 0;
}

int plotCommand(const PlotOptions& options, LabConsole& console) {
  // The output name is refused before any drawing starts, so no chart is written under another
  // ending.
  if (!isChartFileName(options.output)) {
    throw LabError("-o " + options.output + ": the chart's file must end in .svg or .png");
  }
  return drawChart(options.table, options.output, console.errors);
}
