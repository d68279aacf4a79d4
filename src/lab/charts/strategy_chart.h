#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lab/charts/chart_file.h"
#include "output/diagnostics.h"

namespace hunters {

// What the chart shows of one strategy at one generation, over the replicates
// of a combination: the share of living hunters (in percent) that follow it at
// the end of the generation, as mean, lowest and highest. Replicates in which
// nobody lived at that point have no share and are left out.
struct ShareBand {
  double mean = 0.0;
  double lowest = 0.0;
  double highest = 0.0;
};

struct ChartPoint {
  int64_t generation = 0;
  std::array<ShareBand, CENSUS_CLASS_COUNT> strategies;  // by census class
  int64_t runsAlive = 0;  // the runs behind the shares: those with living hunters
};

// One panel: a combination of the varied parameters' values.
struct ChartPanel {
  // "hunters=100 food_cells=50: 4 runs, 3 died out", "all runs: 6 runs" when nothing varies.
  std::string title;
  std::vector<ChartPoint> points;  // by generation
  int64_t runs = 0;
  int64_t diedOut = 0;
};

// Reads a census table and makes one panel per combination of the parameters
// whose values differ between its rows, in the order of their first runs. A
// UsageError when the table cannot be read or is not a census table.
std::vector<ChartPanel> chartPanels(const std::filesystem::path& table);

// The gnuplot script that draws `panels` on its standard output as an SVG or
// PNG picture, by the extension of `output`, with each strategy's colour the
// same in every panel. The file's name is never in the script.
std::string gnuplotScript(const std::vector<ChartPanel>& panels,
                          const std::filesystem::path& output);

// Draws the chart of `table` with gnuplot and writes it whole to `output`,
// holding its lock. A RunFailure when gnuplot is not installed or failed, or
// the file could not be written; a UsageError when the table cannot be read
// or `output` is locked.
void drawChart(const std::filesystem::path& table, const std::filesystem::path& output,
               std::string_view program);

}  // namespace hunters
