#include "lab/charts/outcome_chart.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "lab/charts/chart_file.h"
#include "lab/sweeps/parameter_assignments.h"
#include "output/strategy_styles.h"

namespace hunters {

namespace {

// The normal quantile of a two-sided 95 % interval.
constexpr double Z = 1.959963984540054;

// Where the marks of a value go, as fractions of the gap between two values:
// each class's interval a little beside the others', its runs' points in a
// strip of their own.
constexpr double INTERVAL_DODGE = 0.05, POINT_SLOT = 0.22, JITTER_WIDTH = 0.1;
// The died-out crosses, below the 0 % line and inside the frame.
constexpr double DIED_OUT_MARK = -3.5;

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

std::string runsCaption(int64_t runs, int64_t diedOut) {
  if (runs == 0) return "no runs";
  return std::to_string(runs) + (runs == 1 ? " run" : " runs") +
         (diedOut == 0 ? "" : ", " + std::to_string(diedOut) + " died out");
}

// The smallest gap between two values; 1 for a lone value.
double valueGap(const OutcomeChart& chart) {
  double gap = 0;
  for (const OutcomePanel& panel : chart.panels) {
    for (size_t i = 1; i < panel.points.size(); ++i) {
      const auto step = static_cast<double>(panel.points[i].x - panel.points[i - 1].x);
      if (gap == 0 || step < gap) gap = step;
    }
  }
  return gap == 0 ? 1.0 : gap;
}

// How far from its value class `c`'s marks go: the middle class on it.
double classOffset(size_t c, double slot, double gap) {
  return (static_cast<double>(c) - static_cast<double>(CENSUS_CLASS_COUNT - 1) / 2) * slot * gap;
}

// The panel's numbers: a line for each value (x, then for each class where
// its mark goes across and the percent of runs it ends the majority in with
// its interval, then the percent of runs that died out with its interval,
// then the runs) and a line for each run's points.
std::string panelData(const std::string& block, const OutcomePanel& panel, double gap) {
  std::string data = block + " << EOD\n";
  for (const OutcomePoint& point : panel.points) {
    data += std::to_string(point.x);
    for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
      const Proportion& share = point.majority[c];
      data += ' ' + dataNumber(static_cast<double>(point.x) + classOffset(c, INTERVAL_DODGE, gap)) +
              ' ' + dataNumber(share.percent) + ' ' + dataNumber(share.low) + ' ' +
              dataNumber(share.high);
    }
    data += ' ' + dataNumber(point.diedOut.percent) + ' ' + dataNumber(point.diedOut.low) + ' ' +
            dataNumber(point.diedOut.high) + ' ' + std::to_string(point.diedOut.of) + '\n';
  }
  // Each run: then for each class where its point goes across and its share,
  // NaN when it died out; last, where its cross goes, NaN when it lived.
  data += "EOD\n" + block + "_runs << EOD\n";
  for (const OutcomePoint& point : panel.points) {
    for (const EndOfRun& end : point.ends) {
      const double across = static_cast<double>(point.x) + gap * JITTER_WIDTH * jitterOf(end.run);
      data += std::to_string(end.run);
      for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
        data += ' ' + dataNumber(across + classOffset(c, POINT_SLOT, gap)) + ' ' +
                dataNumber(end.diedOut ? NAN : end.shares[c]);
      }
      data += ' ' + dataNumber(end.diedOut ? across : NAN) + '\n';
    }
  }
  return data + "EOD\n";
}

std::string panelPlot(const std::string& block, const OutcomePanel& panel, double gap) {
  if (panel.points.empty()) return "plot [0:1] NaN notitle\n";
  // The values with room on either side for their points.
  const double first = static_cast<double>(panel.points.front().x);
  const double last = static_cast<double>(panel.points.back().x);
  const double room = gap * 0.5;
  std::string plot =
      "set xrange [" + dataNumber(first - room) + ":" + dataNumber(last + room) + "]\n";
  // A tic at each value, while they are few enough to read.
  if (panel.points.size() <= 8) {
    std::string tics;
    for (const OutcomePoint& point : panel.points) {
      tics += (tics.empty() ? "" : ", ") + std::to_string(point.x);
    }
    plot += "set xtics (" + tics + ")\n";
  } else {
    plot += "set xtics autofreq\n";
  }
  plot += "plot ";
  const std::string runs = block + "_runs";
  for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
    const size_t across = 2 + 2 * c;
    plot += runs + " using " + std::to_string(across) + ":" + std::to_string(across + 1) +
            " with points pt 7 ps 0.3*P lc rgb '" + translucent(censusClassStyle(c).colour, "90") +
            "' notitle, ";
  }
  plot += runs + " using " + std::to_string(2 + 2 * CENSUS_CLASS_COUNT) + ":(" +
          dataNumber(DIED_OUT_MARK) +
          ") with points pt 2 ps 0.6*P lw 1.5 lc rgb '#333333' notitle, ";
  for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
    const size_t percent = 3 + 4 * c;
    const std::string colour =
        std::string(" lc rgb '") + censusClassStyle(c).colour + "' notitle, ";
    const std::string across = block + " using " + std::to_string(percent - 1) + ":";
    plot += across + std::to_string(percent) + ":" + std::to_string(percent + 1) + ":" +
            std::to_string(percent + 2) + " with yerrorbars pt 7 ps 0.5*P lw 0.8" + colour;
    plot += across + std::to_string(percent) + " with lines lw 1.5" + colour;
  }
  const size_t diedOut = 2 + 4 * CENSUS_CLASS_COUNT;
  plot += block + " using 1:" + std::to_string(diedOut) +
          " with linespoints pt 6 ps 0.5*P dt 2 lw 1.2 lc rgb '#333333' notitle\n";
  return plot;
}

}  // namespace

Proportion wilsonInterval(int64_t count, int64_t of) {
  if (of <= 0) return {count, of, NAN, NAN, NAN};
  const auto n = static_cast<double>(of);
  const double p = static_cast<double>(count) / n;
  const double z2 = Z * Z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = Z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  // The interval holds its share; rounding must not move an end past it.
  return {count, of, 100 * p, 100 * std::min(p, std::max(0.0, centre - half)),
          100 * std::max(p, std::min(1.0, centre + half))};
}

std::optional<size_t> majorityClass(const CensusCounts& alive) {
  const auto most = std::max_element(alive.begin(), alive.end());
  if (*most == 0 || std::count(alive.begin(), alive.end(), *most) > 1) return std::nullopt;
  return static_cast<size_t>(most - alive.begin());
}

double jitterOf(int64_t run) {
  // splitmix64's finaliser: neighbouring runs land far apart.
  auto z = static_cast<uint64_t>(run) + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53) - 0.5;
}

OutcomeChart outcomeChart(const std::filesystem::path& table, const std::string& parameter,
                          const FacetChoice& facets) {
  const RunParameter& along = parameterNamed(parameter);
  const int xColumn = parameterColumn(along.name);
  const std::vector<FacetFactor> varied = tableFactors(table);
  if (std::none_of(varied.begin(), varied.end(),
                   [&](const FacetFactor& factor) { return factor.name == along.name; })) {
    throw UsageError(std::string("the table does not vary ") + along.name +
                     ": nothing to draw against it");
  }
  OutcomeChart chart{facetGrid(varied, along.name, facets), {}};
  const std::vector<int> columns = factorColumns(chart.grid);
  std::vector<std::map<int64_t, std::vector<std::pair<EndOfRun, std::optional<size_t>>>>> ends(
      chart.grid.panels.size());
  forEachRunEnd(table, [&](const CensusRow& end) {
    std::vector<int64_t> key;
    for (int column : columns) key.push_back(end[column]);
    EndOfRun run{end[COLUMN_RUN], end.survivors() == 0, {}};
    const CensusCounts alive = end.endAlive();
    for (size_t c = 0; c < CENSUS_CLASS_COUNT && !run.diedOut; ++c) {
      run.shares[c] = 100.0 * static_cast<double>(alive[c]) / static_cast<double>(end.survivors());
    }
    ends[chart.grid.panelOf(key)][end[xColumn]].emplace_back(run, majorityClass(alive));
  });
  for (size_t p = 0; p < chart.grid.panels.size(); ++p) {
    OutcomePanel panel{chart.grid.panels[p], {}, {}};
    int64_t runs = 0;
    int64_t diedOut = 0;
    for (const auto& [x, byRun] : ends[p]) {
      OutcomePoint point{x, {}, {}, {}};
      std::array<int64_t, CENSUS_CLASS_COUNT> majorities{};
      int64_t died = 0;
      for (const auto& [end, majority] : byRun) {
        point.ends.push_back(end);
        if (majority) ++majorities[*majority];
        if (end.diedOut) ++died;
      }
      const auto n = static_cast<int64_t>(byRun.size());
      for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
        point.majority[c] = wilsonInterval(majorities[c], n);
      }
      point.diedOut = wilsonInterval(died, n);
      runs += n;
      diedOut += died;
      panel.points.push_back(std::move(point));
    }
    const std::string header =
        chart.grid.panelHeaders.empty() ? "" : chart.grid.panelHeaders[p] + ": ";
    panel.caption = header + runsCaption(runs, diedOut);
    chart.panels.push_back(std::move(panel));
  }
  return chart;
}

std::string outcomeScript(const OutcomeChart& chart, const std::string& parameter,
                          const std::filesystem::path& output) {
  std::vector<LegendEntry> legend;
  for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
    legend.push_back({std::string("with linespoints pt 7 ps 0.5*P lw 1.5 lc rgb '") +
                          censusClassStyle(c).colour + "'",
                      censusClassStyle(c).name});
  }
  legend.push_back({"with linespoints pt 6 ps 0.5*P dt 2 lw 1.2 lc rgb '#333333'", "died out"});
  legend.push_back({"with points pt 7 ps 0.3*P lc rgb '#90666666'", "a run's share"});
  legend.push_back({"with points pt 2 ps 0.6*P lw 1.5 lc rgb '#333333'", "a run, died out"});
  const ChartPage page(chart.grid,
                       "How the runs end against " + parameter +
                           "\nline: % of runs it ends the majority in (Wilson 95 %)",
                       parameter, "% of runs; dots: % of the living", legend);
  const double gap = valueGap(chart);
  std::string script = page.opening(output);
  script +=
      "set yrange [-7:107]\nset ytics 0,20,100\nset grid ytics lc rgb '#e0e0e0'\n"
      "set tics front scale 0.6\nset border lw 0.8\nset style fill solid\n"
      "set bars small\n";
  for (size_t p = 0; p < chart.panels.size(); ++p) {
    const OutcomePanel& panel = chart.panels[p];
    const std::string block = "$outcome" + std::to_string(p);
    script += panelData(block, panel, gap);
    script += page.panelPlace(panel.place, panel.caption);
    script += panelPlot(block, panel, gap);
  }
  return script + page.closing();
}

void drawOutcomeChart(const std::filesystem::path& table, const std::string& parameter,
                      const FacetChoice& facets, const std::filesystem::path& output,
                      std::string_view program) {
  const OutcomeChart chart = outcomeChart(table, parameter, facets);
  drawChartFile(outcomeScript(chart, parameter, output), output, program);
}

}  // namespace hunters
