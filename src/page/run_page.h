#pragma once

#include <filesystem>
#include <string>

#include "output/diagnostics.h"
#include "page/run_charts.h"
#include "page/run_record.h"

namespace hunters {

// What a run's report page shows: the run itself and its charts (or why there are none).
struct RunPageContent {
  const RunRecord& record;
  const RunCharts& charts;
};

// The page as one self-contained HTML document: the parameters and the command
// that replays the run on the console, a replay of every map, the charts, and
// the run's data as JSON in <script type="application/json" id="run-data">.
// Requires: the record holds at least the first map.
std::string runPageHtml(const RunPageContent& content);

// Writes the page to `path` through a new file beside it, renamed over `path`
// once it is whole, so that a reader never finds half a page; a device or a
// pipe is written straight into. A RunFailure saying why, with nothing left
// behind, when the page cannot be written.
void writeRunPage(const std::filesystem::path& path, const RunPageContent& content);

}  // namespace hunters
