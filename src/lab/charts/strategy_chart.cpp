#include "lab/charts/strategy_chart.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "lab/tables/census_file.h"
#include "lab/charts/chart_file.h"
#include "output/strategy_styles.h"

namespace hunters {

namespace {

struct ShareTally {
  std::array<int64_t, CENSUS_CLASS_COUNT> count{};
  std::array<double, CENSUS_CLASS_COUNT> sum{};
  std::array<double, CENSUS_CLASS_COUNT> lowest{};
  std::array<double, CENSUS_CLASS_COUNT> highest{};

  void add(size_t strategy, double share) {
    if (count[strategy] == 0 || share < lowest[strategy]) lowest[strategy] = share;
    if (count[strategy] == 0 || share > highest[strategy]) highest[strategy] = share;
    sum[strategy] += share;
    ++count[strategy];
  }
};

}  // namespace

std::vector<ChartPanel> chartPanels(const std::filesystem::path& table) {
  const std::vector<int> columns = variedColumns(table);
  std::map<std::vector<int64_t>, size_t> panelOf;
  std::vector<std::map<int64_t, ShareTally>> tallies;
  std::vector<std::set<int64_t>> runs;
  std::vector<std::set<int64_t>> diedOut;
  std::vector<ChartPanel> panels;
  forEachCensusRow(table, [&](const CensusRow& row) {
    std::vector<int64_t> key;
    for (int column : columns) key.push_back(row[column]);
    const auto [entry, added] = panelOf.emplace(key, panels.size());
    if (added) {
      panels.push_back({combinationTitle(columns, key), {}});
      tallies.emplace_back();
      runs.emplace_back();
      diedOut.emplace_back();
    }
    const size_t panel = entry->second;
    runs[panel].insert(row[COLUMN_RUN]);
    const int64_t living = row.survivors();
    // A run that died out counts among the panel's runs, never among the shares.
    if (living == 0) {
      diedOut[panel].insert(row[COLUMN_RUN]);
      return;
    }
    ShareTally& tally = tallies[panel][row[COLUMN_GENERATION]];
    for (size_t s = 0; s < CENSUS_CLASS_COUNT; ++s) {
      tally.add(
          s, 100.0 * static_cast<double>(row[END_ALIVE_COLUMNS[s]]) / static_cast<double>(living));
    }
  });
  for (size_t p = 0; p < panels.size(); ++p) {
    panels[p].runs = static_cast<int64_t>(runs[p].size());
    panels[p].diedOut = static_cast<int64_t>(diedOut[p].size());
    panels[p].title +=
        ": " + std::to_string(panels[p].runs) + (panels[p].runs == 1 ? " run" : " runs") +
        (panels[p].diedOut == 0 ? "" : ", " + std::to_string(panels[p].diedOut) + " died out");
    for (const auto& [generation, tally] : tallies[p]) {
      ChartPoint point{generation, {}, tally.count[0]};
      for (size_t s = 0; s < CENSUS_CLASS_COUNT; ++s) {
        point.strategies[s] = {tally.sum[s] / static_cast<double>(tally.count[s]), tally.lowest[s],
                               tally.highest[s]};
      }
      panels[p].points.push_back(point);
    }
  }
  return panels;
}

namespace {

// What every panel shares.
std::string chartSettings() {
  std::string script = "set style fill transparent solid 0.18 noborder\n";
  script += "set yrange [0:100]\nset xlabel 'generation'\nset ylabel 'share of the living (%)'\n";
  script += "set y2label 'runs alive'\nset grid\nset format x '%.0f'\n";
  return script;
}

// The panel's numbers as a gnuplot data block: generation, then mean, lowest
// and highest of each strategy, then the runs still alive.
std::string panelData(const std::string& block, const ChartPanel& panel) {
  std::string data = block + " << EOD\n";
  for (const ChartPoint& point : panel.points) {
    data += std::to_string(point.generation);
    for (const ShareBand& band : point.strategies) {
      data += ' ' + std::to_string(band.mean) + ' ' + std::to_string(band.lowest) + ' ' +
              std::to_string(band.highest);
    }
    data += ' ' + std::to_string(point.runsAlive) + '\n';
  }
  return data + "EOD\n";
}

// A band and a line per strategy; points on the line too while they are few.
std::string panelPlot(const std::string& block, const ChartPanel& panel) {
  if (panel.points.empty()) {
    return "set xtics 1\nunset y2tics\nset label 1 'every run died out in its first generation' "
           "at graph 0.5,0.5 center\nplot [0:1] NaN notitle\nunset label 1\n";
  }
  // Whole generations on the axis, about ten tics at most; the runs alive on
  // the right, from none to all of the panel's.
  const int64_t lastGeneration = panel.points.back().generation;
  std::string plot =
      "set xtics " + std::to_string(std::max<int64_t>(1, (lastGeneration + 9) / 10)) + "\n";
  plot += "set y2range [0:" + std::to_string(panel.runs) + "]\nset y2tics " +
          std::to_string(std::max<int64_t>(1, (panel.runs + 4) / 5)) + " nomirror\nplot ";
  const std::string line = panel.points.size() <= 20 ? "linespoints pt 7 ps 0.4" : "lines";
  for (size_t s = 0; s < CENSUS_CLASS_COUNT; ++s) {
    const std::string colour = std::string("lc rgb '") + censusClassStyle(s).colour + "'";
    const size_t mean = classColumn(s);
    if (s > 0) plot += ", ";
    plot += block + " using 1:" + std::to_string(mean + 1) + ":" + std::to_string(mean + 2) +
            " with filledcurves " + colour + " notitle, ";
    plot += block + " using 1:" + std::to_string(mean) + " with " + line + " lw 2 " + colour +
            " title '" + censusClassStyle(s).name + "'";
  }
  plot += ", " + block + " using 1:" + std::to_string(COLUMN_AFTER_CLASSES) +
          " axes x1y2 with histeps lw 1.5 lc rgb '#8a8a8a' title 'runs alive'";
  return plot + "\n";
}

}  // namespace

std::string gnuplotScript(const std::vector<ChartPanel>& panels,
                          const std::filesystem::path& output) {
  std::string script = chartSettings() +
                       chartLayout(output, panels.size(),
                                   "Share of the living by strategy at the end of each "
                                   "generation\\nline: mean over the runs still alive; band: their "
                                   "lowest to highest; grey: runs still alive (right axis)");
  for (size_t p = 0; p < panels.size(); ++p) {
    const std::string block = "$panel" + std::to_string(p);
    script += panelData(block, panels[p]);
    script += "set title " + gnuplotQuoted(panels[p].title) + "\n";
    script += "unset key\n";
    script += panelPlot(block, panels[p]);
  }
  std::vector<std::string> legend;
  for (size_t s = 0; s < CENSUS_CLASS_COUNT; ++s) {
    const SquareStyle& style = censusClassStyle(s);
    legend.push_back(std::string("with linespoints pt 7 ps 0.4 lw 2 lc rgb '") + style.colour +
                     "' title '" + style.name + "'");
  }
  legend.push_back("with lines lw 1.5 lc rgb '#8a8a8a' title 'runs alive (right axis)'");
  return script + legendCell(legend) + "unset multiplot\n";
}

void drawChart(const std::filesystem::path& table, const std::filesystem::path& output,
               std::string_view program) {
  drawChartFile(gnuplotScript(chartPanels(table), output), output, program);
}

}  // namespace hunters
