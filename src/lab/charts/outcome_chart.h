#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "agents/strategy.h"
#include "output/diagnostics.h"

namespace hunters {

// The chart for a paper: how the runs end against one varied parameter.

// A mean over replicates with its 95 % interval (Student's t), in percent.
struct Estimate {
  double mean = 0.0;
  double low = 0.0;
  double high = 0.0;
};

// The runs of one value of the parameter: each strategy's share of the living
// at the end of the last generation run, over the runs with anyone living, and
// how many runs there were and died out.
struct OutcomePoint {
  int64_t x = 0;
  int64_t runs = 0;
  int64_t diedOut = 0;
  std::array<Estimate, CENSUS_CLASS_COUNT> shares;  // by census class; over the runs alive
};

// One panel: a combination of the other varied parameters' values.
struct OutcomePanel {
  std::string title;
  std::vector<OutcomePoint> points;  // by the parameter's value
};

// Reads a census table's last rows, run by run. A UsageError when the table
// cannot be read, or `parameter` is no parameter the table varies.
std::vector<OutcomePanel> outcomePanels(const std::filesystem::path& table,
                                        const std::string& parameter);

// The half-width factor of a 95 % interval with `n` replicates (t for n - 1
// degrees of freedom; 1.96 beyond 31); 0 for fewer than two.
double intervalFactor(int64_t n);

// The gnuplot script that draws `panels` on its standard output, as SVG or
// PNG by `output`'s extension: one line per strategy with its interval, the
// share of runs that died out dashed, one legend for the whole chart.
std::string outcomeScript(const std::vector<OutcomePanel>& panels, const std::string& parameter,
                          const std::filesystem::path& output);

// Draws the outcome chart of `table` against `parameter` into `output`; fails
// as drawChart does.
void drawOutcomeChart(const std::filesystem::path& table, const std::string& parameter,
                      const std::filesystem::path& output, std::string_view program);

}  // namespace hunters
