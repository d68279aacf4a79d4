/*
 * Turns a census table into per-panel traces and per-generation means of each census class's share
 * of the living, then writes them as a gnuplot script. strategyChart sorts each streamed row into
 * a panel by the grid's factor columns and collects the sums in a map per panel, keyed by
 * generation; means and captions are set only after every row is read. gnuplotScript then writes,
 * for each panel, its data blocks, its place and its plot commands, between the page's opening and
 * closing.
 */
#include "lab/charts/strategy_chart.h"

#include <algorithm>
#include <map>

#include "lab/tables/census_file.h"
#include "output/strategy_styles.h"

namespace hunters {

namespace {

// The totals for one generation of one panel: each class's share summed over the runs with anyone
// living, and how many runs those are, so the mean is sum over runs.
struct ShareSums {
  std::array<double, CENSUS_CLASS_COUNT> sum{};
  int64_t runs = 0;
};

// For example 4 runs with 1 extinct gives "4 runs, 1 died out"; 1 run with none gives "1 run".
std::string runsCaption(int64_t runs, int64_t diedOut) {
  if (runs == 0) return "no runs";
  return std::to_string(runs) + (runs == 1 ? " run" : " runs") +
         (diedOut == 0 ? "" : ", " + std::to_string(diedOut) + " died out");
}

// Every run of the panel, a line each (a blank line between runs breaks the
// line), in the block's first part; the means and the runs alive, in percent
// of the panel's runs, in `block`_mean.
std::string panelData(const std::string& block, const ChartPanel& panel) {
  std::string data = block + " << EOD\n";
  for (const RunTrace& trace : panel.traces) {
    for (size_t g = 0; g < trace.generations.size(); ++g) {
      data += std::to_string(trace.generations[g]);
      for (double share : trace.shares[g]) data += ' ' + dataNumber(share);
      data += '\n';
    }
    data += '\n';
  }
  data += "EOD\n" + block + "_mean << EOD\n";
  for (const ChartPoint& point : panel.points) {
    data += std::to_string(point.generation);
    for (double mean : point.mean) data += ' ' + dataNumber(mean);
    // Runs alive as a percent of the panel's runs, 3 of 4 giving 75; panel.runs is above 0 here,
    // since the row behind each point also counted its run.
    data +=
        ' ' +
        dataNumber(100.0 * static_cast<double>(point.runsAlive) / static_cast<double>(panel.runs)) +
        '\n';
  }
  return data + "EOD\n";
}

std::string panelPlot(const std::string& block, const ChartPanel& panel, int64_t lastGeneration) {
  // An empty panel still gets a plot, so it keeps its place; otherwise lastGeneration 23 gives the
  // axis 1 to 23 with a tic every 5, and 1 widens it to 1 to 2.
  if (panel.points.empty()) {
    return "set xrange [0:1]\nplot NaN notitle\n";
  }
  // Whole generations on the axis, about five tics at most.
  std::string plot = "set xrange [1:" + std::to_string(std::max<int64_t>(2, lastGeneration)) +
                     "]\nset xtics " +
                     std::to_string(std::max<int64_t>(1, (lastGeneration + 4) / 5)) + "\nplot ";
  // Columns 2 to 1 + CENSUS_CLASS_COUNT are the classes in both blocks; the mean block's column 2
  // + CENSUS_CLASS_COUNT is the runs alive.
  for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
    plot += block + " using 1:" + std::to_string(2 + c) + " with lines lw 0.4 lc rgb '" +
            translucent(censusClassStyle(c).colour, "A0") + "' notitle, ";
  }
  const std::string mean = block + "_mean";
  for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
    plot += mean + " using 1:" + std::to_string(2 + c) + " with lines lw 2 lc rgb '" +
            censusClassStyle(c).colour + "' notitle, ";
  }
  plot += mean + " using 1:" + std::to_string(2 + CENSUS_CLASS_COUNT) +
          " with histeps lw 1.2 dt 3 lc rgb '#333333' notitle\n";
  return plot;
}

}  // namespace

StrategyChart strategyChart(const std::filesystem::path& table, const FacetChoice& facets) {
  StrategyChart chart{facetGrid(tableFactors(table), "", facets), {}};
  const std::vector<int> columns = factorColumns(chart.grid);
  // Panels are made in the grid's order, so an index from panelOf also indexes panels and sums.
  for (const FacetPanel& place : chart.grid.panels)
    chart.panels.push_back({place, {}, 0, 0, {}, {}});
  std::vector<std::map<int64_t, ShareSums>> sums(chart.panels.size());
  std::optional<int64_t> lastRun;
  forEachCensusRow(table, [&](const CensusRow& row) {
    std::vector<int64_t> key;
    for (int column : columns) key.push_back(row[column]);
    const size_t p = chart.grid.panelOf(key);
    ChartPanel& panel = chart.panels[p];
    // A run starts whenever the run column differs from the previous row's, across panels, so each
    // run's rows must come together.
    if (lastRun != row[COLUMN_RUN]) {
      lastRun = row[COLUMN_RUN];
      ++panel.runs;
      panel.traces.push_back({row[COLUMN_RUN], {}, {}});
    }
    const int64_t living = row.survivors();
    // A run that died out counts among the panel's runs, never among the shares.
    if (living == 0) {
      ++panel.diedOut;
      return;
    }
    RunTrace& trace = panel.traces.back();
    std::array<double, CENSUS_CLASS_COUNT> shares{};
    const CensusCounts alive = row.endAlive();
    // std::map keeps generations sorted, so the points come out in generation order.
    ShareSums& at = sums[p][row[COLUMN_GENERATION]];
    for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
      shares[c] = 100.0 * static_cast<double>(alive[c]) / static_cast<double>(living);
      at.sum[c] += shares[c];
    }
    ++at.runs;
    trace.generations.push_back(row[COLUMN_GENERATION]);
    trace.shares.push_back(shares);
  });
  for (size_t p = 0; p < chart.panels.size(); ++p) {
    ChartPanel& panel = chart.panels[p];
    const std::string header =
        chart.grid.panelHeaders.empty() ? "" : chart.grid.panelHeaders[p] + ": ";
    panel.caption = header + runsCaption(panel.runs, panel.diedOut);
    for (const auto& [generation, at] : sums[p]) {
      ChartPoint point{generation, {}, at.runs};
      for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
        point.mean[c] = at.sum[c] / static_cast<double>(at.runs);
      }
      panel.points.push_back(point);
    }
  }
  return chart;
}

std::string gnuplotScript(const StrategyChart& chart, const std::filesystem::path& output) {
  std::vector<LegendEntry> legend;
  for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
    legend.push_back({std::string("with lines lw 2 lc rgb '") + censusClassStyle(c).colour + "'",
                      censusClassStyle(c).name});
  }
  legend.push_back({"with lines lw 1.2 dt 3 lc rgb '#333333'", "runs alive"});
  const ChartPage page(chart.grid,
                       "Shares of the living at each generation's end\nthin: a run; thick: "
                       "mean of the runs alive",
                       "generation", "% of the living; dotted: of runs", legend);
  // The largest generation over all panels, so every panel shares one horizontal axis.
  int64_t lastGeneration = 1;
  for (const ChartPanel& panel : chart.panels) {
    if (!panel.points.empty())
      lastGeneration = std::max(lastGeneration, panel.points.back().generation);
  }
  std::string script = page.opening(output);
  script +=
      "set yrange [-5:105]\nset ytics 0,20,100\nset grid ytics lc rgb '#e0e0e0'\n"
      "set tics front scale 0.6\nset border lw 0.8\n";
  for (size_t p = 0; p < chart.panels.size(); ++p) {
    const std::string block = "$panel" + std::to_string(p);
    script += panelData(block, chart.panels[p]);
    script += page.panelPlace(chart.panels[p].place, chart.panels[p].caption);
    script += panelPlot(block, chart.panels[p], lastGeneration);
  }
  return script + page.closing();
}

void drawChart(const std::filesystem::path& table, const FacetChoice& facets,
               const std::filesystem::path& output, std::string_view program) {
  drawChartFile(gnuplotScript(strategyChart(table, facets), output), output, program);
}

}  // namespace hunters
