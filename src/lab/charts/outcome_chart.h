#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "agents/strategy.h"
#include "lab/charts/facet_grid.h"
#include "lab/tables/census_file.h"
#include "output/diagnostics.h"

namespace hunters {

// The chart for a paper: how the runs end against one varied parameter.

// A share of runs, in percent, with its Wilson 95 % interval, which stays
// within 0 to 100; NaN throughout for a share of no runs.
struct Proportion {
  int64_t count = 0;
  int64_t of = 0;
  double percent = 0.0;
  double low = 0.0;
  double high = 0.0;
};
Proportion wilsonInterval(int64_t count, int64_t of);

// The census class that holds more of the living than any other; none when
// nobody lives or two hold the most alike.
std::optional<size_t> majorityClass(const CensusCounts& alive);

// How one run ended: each class's share of the living, in percent, at the end
// of its last generation; died out when nobody lived then.
struct EndOfRun {
  int64_t run = 0;
  bool diedOut = false;
  std::array<double, CENSUS_CLASS_COUNT> shares{};
};

// The runs of one value of the parameter.
struct OutcomePoint {
  int64_t x = 0;
  // Of all the runs: in how many each class ends as the majority of the living,
  // and how many died out.
  std::array<Proportion, CENSUS_CLASS_COUNT> majority;
  Proportion diedOut;
  std::vector<EndOfRun> ends;  // in run order
};

// One panel of the grid.
struct OutcomePanel {
  FacetPanel place;
  std::string caption;               // "12 runs, 1 died out"
  std::vector<OutcomePoint> points;  // by the parameter's value
};

struct OutcomeChart {
  FacetGrid grid;
  std::vector<OutcomePanel> panels;  // as grid.panels
};

// Reads a census table's last rows, run by run. A UsageError when the table
// cannot be read, `parameter` is no parameter the table varies, or the facets
// are refused (see facetGrid).
OutcomeChart outcomeChart(const std::filesystem::path& table, const std::string& parameter,
                          const FacetChoice& facets);

// Where a run's point goes across a value: from -0.5 to 0.5 of its room, the
// same for a run every time and independent of the model's random numbers.
double jitterOf(int64_t run);

// The gnuplot script that draws `chart` on its standard output, as SVG, PNG
// or PDF by `output`'s extension: for each class the share of runs it ends as
// the majority in, with its interval, each run's share as a point, and each
// run that died out as a cross below the axis.
std::string outcomeScript(const OutcomeChart& chart, const std::string& parameter,
                          const std::filesystem::path& output);

// Draws the outcome chart of `table` against `parameter` into `output`; fails
// as drawChartFile does.
void drawOutcomeChart(const std::filesystem::path& table, const std::string& parameter,
                      const FacetChoice& facets, const std::filesystem::path& output,
                      std::string_view program);

}  // namespace hunters
