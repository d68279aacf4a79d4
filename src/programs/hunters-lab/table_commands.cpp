// hunters-lab merge and plot: working on tables already written.
#include <filesystem>

#include "lab/tables/merge_tables.h"
#include "lab/charts/outcome_chart.h"
#include "lab/tables/output_lock.h"
#include "lab/charts/strategy_chart.h"
#include "os/files.h"
#include "output/diagnostics.h"
#include "programs/hunters-lab/lab_commands.h"
#include "programs/hunters-lab/output_names.h"

namespace hunters {

ExitStatus mergeCommand(const MergeOptions& options, LabConsole& console) {
  const std::filesystem::path output = options.output;
  checkOutputPlace(output, "-o", "table");
  std::vector<NamedFile> parts;
  for (const std::string& part : options.parts) parts.push_back({"the part", part});
  checkOutputNames({{"-o", options.output}}, parts);
  const std::unique_ptr<TargetLock> lock = lockOutput(output, console.diagnostics.program());
  mergeTables({options.parts.begin(), options.parts.end()}, output, options.runs,
              runEndingOf(options.stopAt));
  return ExitStatus::Success;
}

ExitStatus plotCommand(const PlotOptions& options, LabConsole& console) {
  checkChartPlace(options.output, "-o");
  if (options.x.empty()) {
    drawChart(options.table, options.output, console.diagnostics.program());
  } else {
    drawOutcomeChart(options.table, options.x, options.output, console.diagnostics.program());
  }
  return ExitStatus::Success;
}

}  // namespace hunters
