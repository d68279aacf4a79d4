#include "lab/charts/outcome_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <span>

#include "lab/tables/census_file.h"
#include "lab/charts/chart_file.h"
#include "lab/sweeps/parameter_assignments.h"
#include "output/strategy_styles.h"

namespace hunters {

namespace {

// Calls `visit` with the last row of each run of `table`: how the run ended.
void forEachRunEnd(const std::filesystem::path& table,
                   const std::function<void(const CensusRow&)>& visit) {
  std::optional<CensusRow> last;
  forEachCensusRow(table, [&](const CensusRow& row) {
    if (last && (*last)[COLUMN_RUN] != row[COLUMN_RUN]) visit(*last);
    last = row;
  });
  if (last) visit(*last);
}

// The shares of the runs of one value, gathered before they are summed up.
struct OutcomeTally {
  int64_t runs = 0;
  int64_t diedOut = 0;
  std::array<std::vector<double>, CENSUS_CLASS_COUNT> shares;
};

Estimate estimateOf(const std::vector<double>& values) {
  if (values.empty()) return {NAN, NAN, NAN};
  const auto n = static_cast<double>(values.size());
  double sum = 0;
  for (double v : values) sum += v;
  const double mean = sum / n;
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  const double spread = values.size() < 2 ? 0.0 : std::sqrt(squares / (n - 1)) / std::sqrt(n);
  const double half = intervalFactor(static_cast<int64_t>(values.size())) * spread;
  return {mean, std::max(0.0, mean - half), std::min(100.0, mean + half)};
}

std::string number(double value) {
  if (std::isnan(value)) return "NaN";
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

}  // namespace

double intervalFactor(int64_t n) {
  // t(0.975) for 1 to 30 degrees of freedom.
  static constexpr std::array<double, 30> T{12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306,
                                            2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131, 2.120,
                                            2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
                                            2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
  if (n < 2) return 0.0;
  return n - 1 <= static_cast<int64_t>(T.size()) ? T[static_cast<size_t>(n - 2)] : 1.96;
}

std::vector<OutcomePanel> outcomePanels(const std::filesystem::path& table,
                                        const std::string& parameter) {
  const RunParameter& along = parameterNamed(parameter);
  const int xColumn = parameterColumn(along.name);
  std::vector<int> facets = variedColumns(table);
  const auto found = std::find(facets.begin(), facets.end(), xColumn);
  if (found == facets.end()) {
    throw UsageError(std::string("the table does not vary ") + along.name +
                     ": nothing to draw against it");
  }
  facets.erase(found);
  std::map<std::vector<int64_t>, std::map<int64_t, OutcomeTally>> tallies;
  forEachRunEnd(table, [&](const CensusRow& end) {
    std::vector<int64_t> key;
    for (int column : facets) key.push_back(end[column]);
    OutcomeTally& tally = tallies[key][end[xColumn]];
    ++tally.runs;
    const int64_t living = end.survivors();
    if (living == 0) {
      ++tally.diedOut;
      return;
    }
    for (size_t s = 0; s < CENSUS_CLASS_COUNT; ++s) {
      tally.shares[s].push_back(100.0 * static_cast<double>(end[END_ALIVE_COLUMNS[s]]) /
                                static_cast<double>(living));
    }
  });
  std::vector<OutcomePanel> panels;
  for (const auto& [key, byValue] : tallies) {
    OutcomePanel panel{combinationTitle(facets, key), {}};
    int64_t runs = 0;
    int64_t diedOut = 0;
    for (const auto& [x, tally] : byValue) {
      runs += tally.runs;
      diedOut += tally.diedOut;
      OutcomePoint point{x, tally.runs, tally.diedOut, {}};
      for (size_t s = 0; s < CENSUS_CLASS_COUNT; ++s) point.shares[s] = estimateOf(tally.shares[s]);
      panel.points.push_back(point);
    }
    panel.title += ": " + std::to_string(runs) + (runs == 1 ? " run" : " runs") +
                   (diedOut == 0 ? "" : ", " + std::to_string(diedOut) + " died out");
    panels.push_back(std::move(panel));
  }
  return panels;
}

std::string outcomeScript(const std::vector<OutcomePanel>& panels, const std::string& parameter,
                          const std::filesystem::path& output) {
  std::string script = "set yrange [0:100]\nset ylabel 'share (%)'\nset xlabel " +
                       gnuplotQuoted(parameter) + "\nset grid\n";
  script += chartLayout(output, panels.size(),
                        "Strategies at the end of the last generation against " + parameter +
                            "\\nshare of the living: mean over the runs with anyone alive, bars: "
                            "its 95 % interval; dashed: runs that died out");
  for (size_t p = 0; p < panels.size(); ++p) {
    const std::string block = "$outcome" + std::to_string(p);
    script += block + " << EOD\n";
    for (const OutcomePoint& point : panels[p].points) {
      script += std::to_string(point.x);
      for (const Estimate& share : point.shares) {
        script += ' ' + number(share.mean) + ' ' + number(share.low) + ' ' + number(share.high);
      }
      script += ' ' + number(100.0 * static_cast<double>(point.diedOut) /
                             static_cast<double>(point.runs));
      script += ' ' + std::to_string(point.runs) + '\n';
    }
    script += "EOD\nset title " + gnuplotQuoted(panels[p].title) + "\n";
    // The values with a little room on either side.
    const double first = static_cast<double>(panels[p].points.front().x);
    const double last = static_cast<double>(panels[p].points.back().x);
    const double room = std::max(0.5, (last - first) * 0.05);
    script += "set xrange [" + number(first - room) + ":" + number(last + room) + "]\n";
    // A tic at each value, while they are few enough to read.
    if (panels[p].points.size() <= 12) {
      std::string tics;
      for (const OutcomePoint& point : panels[p].points) {
        tics += (tics.empty() ? "" : ", ") + std::to_string(point.x);
      }
      script += "set xtics (" + tics + ")\n";
    } else {
      script += "set xtics autofreq\n";
    }
    script += "unset key\n";
    script += "plot ";
    for (size_t s = 0; s < CENSUS_CLASS_COUNT; ++s) {
      const size_t mean = classColumn(s);
      script += block + " using 1:" + std::to_string(mean) + ":" + std::to_string(mean + 1) + ":" +
                std::to_string(mean + 2) + " with yerrorlines pt 7 ps 0.5 lw 2 lc rgb '" +
                censusClassStyle(s).colour + "' title '" + censusClassStyle(s).name + "', ";
    }
    script += block + " using 1:" + std::to_string(COLUMN_AFTER_CLASSES) +
              " with linespoints pt 6 ps 0.6 dt 2 lw 1.5 lc rgb '#404040' title 'died "
              "out (% of runs)'\n";
  }
  std::vector<std::string> legend;
  for (size_t s = 0; s < CENSUS_CLASS_COUNT; ++s) {
    const SquareStyle& style = censusClassStyle(s);
    legend.push_back(std::string("with linespoints pt 7 ps 0.5 lw 2 lc rgb '") + style.colour +
                     "' title '" + style.name + "'");
  }
  legend.push_back(
      "with linespoints pt 6 ps 0.6 dt 2 lw 1.5 lc rgb '#404040' title 'died out (% of runs)'");
  return script + legendCell(legend) + "unset multiplot\n";
}

void drawOutcomeChart(const std::filesystem::path& table, const std::string& parameter,
                      const std::filesystem::path& output, std::string_view program) {
  const std::vector<OutcomePanel> panels = outcomePanels(table, parameter);
  drawChartFile(outcomeScript(panels, parameter, output), output, program);
}

}  // namespace hunters
