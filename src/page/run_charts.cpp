/*
 * Turns a recorded run's census into three SVG charts drawn by gnuplot: the strategy shares at the
 * start and end of each generation, the survival rates and the average power. Each chart is one
 * gnuplot script, made of fixed settings, an inline data block of the census and a plot command
 * built from the chart's series. The data block holds one row per generation, with its columns
 * laid out by the constants below. The SVG that gnuplot writes is cut down to its <svg> element,
 * and its ids get the chart's name in front, so several charts can stand in one page. Any failure
 * yields no charts at all, only a one-line problem.
 */
#include "page/run_charts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <string_view>

#include "output/census_columns.h"
#include "output/gnuplot.h"
#include "output/strategy_styles.h"

namespace hunters {

namespace fs = std::filesystem;

namespace {

constexpr int CHART_WIDTH = 560;
constexpr int CHART_HEIGHT = 240;
constexpr const char* OVERALL_COLOUR = "#404040";

// The columns of the data block that every chart reads, one row per
// generation; a census class adds one to each run of columns "+ class".
constexpr int CLASSES = static_cast<int>(CENSUS_CLASSES.size());
// Columns count from 1, as gnuplot's "using" counts them. With three census classes, for example,
// the start shares take columns 2–4, the end shares 5–7, class survival 8–10 and overall survival
// 11. Class power then takes 12–14 and overall power 15. Column 0 stays free for key-only entries.
constexpr int GENERATION = 1;
constexpr int START_SHARE = GENERATION + 1;       // + class
constexpr int END_SHARE = START_SHARE + CLASSES;  // + class
// + class; NaN for a class without hunters
constexpr int CLASS_SURVIVAL = END_SHARE + CLASSES;
constexpr int SURVIVAL = CLASS_SURVIVAL + CLASSES;
constexpr int CLASS_POWER = SURVIVAL + 1;  // + class
constexpr int POWER = CLASS_POWER + CLASSES;

// One line of a chart.
struct Series {
  // The data block's column, or 0 for an entry that draws no data and only shows in the key.
  int column;
  const char* colour;
  const char* title;  // nullptr: no entry in the key
  bool dashed;
  bool bold;
};

struct ChartDefinition {
  const char* name;
  const char* caption;
  const char* yLabel;
  std::vector<Series> series;
  // Entries of the key alone, for what the caption tells apart by its dash.
  std::vector<Series> keyOnly = {};
};

// Makes one series per census class from consecutive columns, coloured as that class's strategy.
// Untitled series add no key entries, so the dashed start shares do not repeat the names of the
// end shares.
std::vector<Series> perClass(int firstColumn, bool dashed, bool titled) {
  std::vector<Series> series;
  for (size_t c = 0; c < CENSUS_CLASSES.size(); ++c) {
    const SquareStyle& style = STRATEGY_STYLES[strategyIndex(CENSUS_CLASSES[c].strategy)];
    series.push_back({firstColumn + static_cast<int>(c), style.colour,
                      titled ? style.name : nullptr, dashed, false});
  }
  return series;
}

// Takes `series` by value and returns it with `more` appended, leaving the caller's list
// untouched.
std::vector<Series> joined(std::vector<Series> series, const std::vector<Series>& more) {
  series.insert(series.end(), more.begin(), more.end());
  return series;
}

const std::array<ChartDefinition, 3>& chartDefinitions() {
  // The table is built on the first call and kept for the life of the program. The shares chart
  // adds two grey key-only entries so that the key explains dashed against solid.
  static const std::array<ChartDefinition, 3> table{{
      {"shares",
       "Shares of the strategies, in % of the hunters: at the start (dashed) and at the end "
       "(solid) of each generation; undecided hunters count as hoarding.",
       "% of hunters",
       joined(perClass(START_SHARE, true, false), perClass(END_SHARE, false, true)),
       {{0, OVERALL_COLOUR, "start", true, false}, {0, OVERALL_COLOUR, "end", false, false}}},
      {"survival", "Survival rate of each generation, in %: of each strategy and of all hunters.",
       "% survived",
       joined(perClass(CLASS_SURVIVAL, false, true),
              {{SURVIVAL, OVERALL_COLOUR, "all", false, true}})},
      {"power", "Average power at the end of each generation: of each strategy and of all hunters.",
       "average power",
       joined(perClass(CLASS_POWER, false, true), {{POWER, OVERALL_COLOUR, "all", true, true}})},
  }};
  return table;
}

std::string percentText(int32_t part, int32_t whole) {
  // A zero or negative total gives NaN instead of a division, and gnuplot draws no point for NaN;
  // 3 of 12 gives 25.
  if (whole <= 0) return "NaN";
  return shortestText(static_cast<double>(part) / static_cast<double>(whole) * 100.0);
}

std::string dataBlock(const RunRecord& record) {
  // A named gnuplot data block, which every series of the plot reads as $census.
  std::string block = "$census << EOD\n";
  const int32_t hunters = record.parameters.hunterCount;
  for (const GenerationCensus& census : record.census) {
    const GenerationStats& end = census.closing;
    std::vector<std::string> row{std::to_string(census.generation)};
    for (const CensusClassFields& fields : CENSUS_CLASSES)
      row.push_back(percentText(census.opening.*fields.count, hunters));
    for (const CensusClassFields& fields : CENSUS_CLASSES)
      row.push_back(percentText(end.*fields.alive + end.*fields.dead, hunters));
    for (const CensusClassFields& fields : CENSUS_CLASSES)
      row.push_back(percentText(end.*fields.alive, end.*fields.alive + end.*fields.dead));
    row.push_back(shortestText(end.survivalRate));
    // A class without hunters has no average power to show, only the census's 0.
    for (const CensusClassFields& fields : CENSUS_CLASSES) {
      const bool empty = end.*fields.alive + end.*fields.dead == 0;
      row.push_back(empty ? "NaN" : std::to_string(end.*fields.averagePower));
    }
    row.push_back(std::to_string(end.overallAveragePower));
    for (const std::string& value : row) (block += value) += ' ';
    // Every value is followed by a space, and the row's last space becomes its newline.
    block.back() = '\n';
  }
  return block + "EOD\n";
}

// The top of the y axis: 100 for percentages, else a little above the highest power.
double yTop(const ChartDefinition& chart, const RunRecord& record) {
  if (std::string_view(chart.name) != "power") return 100;
  // Starting at 1 keeps the range above zero even when every power is 0 or below; 37 as the
  // highest gives ceil(40.7) = 41.
  int32_t highest = 1;
  for (const GenerationCensus& census : record.census) {
    for (const CensusClassFields& fields : CENSUS_CLASSES)
      highest = std::max(highest, census.closing.*fields.averagePower);
  }
  return std::ceil(highest * 1.1);
}

// One series of `plot`: the data's column, or nothing (a key entry alone) for column 0.
std::string seriesCommand(const Series& s) {
  // Plotting NaN draws nothing, but it still gives the key a sample line in the series' style.
  std::string command = s.column == 0 ? "NaN with lines"
                                      : "$census using 1:" + std::to_string(s.column) +
                                            " with linespoints pt 7 ps 0.45";
  command += " lw ";
  command += s.bold ? "2.5" : "1.5";
  command += s.dashed ? " dt 2" : " dt 1";
  command += " lc rgb \"";
  command += s.colour;
  command += s.title ? "\" title \"" : "\" notitle";
  if (s.title) (command += s.title) += '"';
  return command;
}

std::string plotCommand(const ChartDefinition& chart) {
  std::string command = "plot";
  // Data series come before key-only entries, so the strategies lead the key.
  for (const std::vector<Series>* list : {&chart.series, &chart.keyOnly}) {
    for (const Series& s : *list) {
      // The first series follows "plot" after a space; each later one comes after a comma on a
      // continued line.
      command += command == "plot" ? " " : ", \\\n  ";
      command += seriesCommand(s);
    }
  }
  return command + "\n";
}

std::string chartScript(const ChartDefinition& chart, const RunRecord& record,
                        const RunCharts& frame) {
  const auto generations = static_cast<int32_t>(record.census.size());
  // Keeps to about ten x tics. Up to 10 generations give a tick on each; 25 give (25+9)/10 = 3,
  // with ticks at 1, 4, 7 and so on.
  const int32_t tickStep = std::max<int32_t>(1, (generations + 9) / 10);
  std::string script = "set terminal svg size " + std::to_string(CHART_WIDTH) + "," +
                       std::to_string(CHART_HEIGHT) + " dynamic font \"sans,11\" name \"" +
                       chart.name + "\"\n";
  // Fixed margins put the plot area where the page expects it.
  script += "set lmargin at screen " + shortestText(PLOT_AREA.left) + "\n";
  script += "set rmargin at screen " + shortestText(PLOT_AREA.right) + "\n";
  script += "set bmargin at screen " + shortestText(PLOT_AREA.bottom) + "\n";
  script += "set tmargin at screen " + shortestText(PLOT_AREA.top) + "\n";
  script += "set border 3 lc rgb \"#606060\"\nset tics nomirror out\n";
  script += "set grid ytics lc rgb \"#dddddd\" lt 1\n";
  script += "set key at screen 0.5,0.995 center top horizontal samplen 1.5 width -2 spacing 0.9\n";
  // Generation g stands at x = g, with half a generation spare at each end, matching the x range
  // that the page is given for the charts.
  script += "set xrange [" + shortestText(frame.firstX) + ":" + shortestText(frame.lastX) + "]\n";
  script += "set xtics 1," + std::to_string(tickStep) + "\n";
  script += "set yrange [0:" + shortestText(yTop(chart, record)) + "]\n";
  script += "set xlabel \"generation\" offset 0,0.6\n";
  // Close enough to the tick labels for the whole title to stay inside the picture.
  script += std::string("set ylabel \"") + chart.yLabel + "\" offset 2,0\n";
  return script + dataBlock(record) + plotCommand(chart);
}

// Gnuplot names the parts of every SVG alike; a page holds several, so each
// chart's ids get its name in front.
std::string inlineSvg(std::string svg, std::string_view name) {
  // Anything before "<svg", such as the XML prolog, is dropped; output without "<svg" yields an
  // empty string, which counts as a failed chart.
  const size_t start = svg.find("<svg");
  if (start == std::string::npos) return {};
  svg.erase(0, start);
  for (const std::string_view id : {"gnuplot_canvas", "gpDot", "gpPt", "greybox", "textbox"}) {
    const std::string renamed = std::string(name) + "_" + std::string(id);
    // The search resumes after the inserted text, so an id just renamed is not matched a second
    // time.
    for (size_t at = svg.find(id); at != std::string::npos; at = svg.find(id, at + renamed.size()))
      svg.replace(at, id.size(), renamed);
  }
  return svg;
}

RunCharts failed(std::string problem) {
  RunCharts charts;
  charts.problem = std::move(problem);
  return charts;
}

}  // namespace

RunCharts drawRunCharts(const RunRecord& record) {
  const std::optional<Gnuplot> gnuplot = Gnuplot::find();
  if (!gnuplot) return failed(GNUPLOT_NOT_FOUND);
  return drawRunCharts(record, *gnuplot);
}

RunCharts drawRunCharts(const RunRecord& record, const Gnuplot& gnuplot) {
  if (record.census.empty()) return failed("the run has no generation to chart");
  RunCharts result;
  // firstX keeps its default of 0.5, while lastX is the last generation plus half: 20.5 when the
  // last generation is 20.
  result.lastX = static_cast<double>(record.census.back().generation) + 0.5;
  for (const ChartDefinition& chart : chartDefinitions()) {
    const GnuplotOutput drawn = gnuplot.run(chartScript(chart, record, result));
    // A gnuplot that could not be started fails every chart at once, with its own problem line.
    if (drawn.outcome == GnuplotOutput::Outcome::NotStarted) return failed(drawn.problem);
    // An SVG counts only when gnuplot reports a drawing and its output holds an <svg> element.
    std::string svg = drawn.drawn() ? inlineSvg(drawn.output, chart.name) : std::string();
    if (svg.empty()) {
      return failed("gnuplot failed to draw the " + std::string(chart.name) + " chart" +
                    (drawn.problem.empty() ? std::string() : ": " + drawn.problem));
    }
    result.charts.push_back({chart.name, chart.caption, std::move(svg)});
  }
  return result;
}

}  // namespace hunters
