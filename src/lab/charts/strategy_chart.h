#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lab/charts/chart_file.h"
#include "lab/charts/facet_grid.h"
#include "output/diagnostics.h"

namespace hunters {

// The shares of the strategies by generation: every run as a thin line, their
// mean over it.

// One run's share of the living (in percent) of each census class at the end
// of each generation in which anyone lived.
struct RunTrace {
  int64_t run = 0;
  std::vector<int64_t> generations;
  std::vector<std::array<double, CENSUS_CLASS_COUNT>> shares;  // by generation
};

// The mean share of each class at one generation, over the runs with anyone
// living at its end, and how many of the panel's runs those are.
struct ChartPoint {
  int64_t generation = 0;
  std::array<double, CENSUS_CLASS_COUNT> mean{};
  int64_t runsAlive = 0;
};

// One panel of the grid.
struct ChartPanel {
  FacetPanel place;
  std::string caption;  // "4 runs, 3 died out"; "vision=6: 4 runs" in a wrapped grid
  int64_t runs = 0;
  int64_t diedOut = 0;
  std::vector<RunTrace> traces;    // in run order
  std::vector<ChartPoint> points;  // by generation
};

struct StrategyChart {
  FacetGrid grid;
  std::vector<ChartPanel> panels;  // as grid.panels
};

// Reads a census table into one panel per combination of the parameters whose
// values differ between its rows. A UsageError when the table cannot be read
// or is not a census table, or the facets are refused (see facetGrid).
StrategyChart strategyChart(const std::filesystem::path& table, const FacetChoice& facets);

// The gnuplot script that draws `chart` on its standard output as SVG, PNG or
// PDF, by the extension of `output`. The file's name is never in the script.
std::string gnuplotScript(const StrategyChart& chart, const std::filesystem::path& output);

// Draws the chart of `table` with gnuplot and writes it whole to `output`,
// holding its lock. A RunFailure when gnuplot is not installed or failed, or
// the file could not be written; a UsageError when the table cannot be read
// or `output` is locked.
void drawChart(const std::filesystem::path& table, const FacetChoice& facets,
               const std::filesystem::path& output, std::string_view program);

}  // namespace hunters
