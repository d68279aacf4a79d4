/*
 * Reads a census table and draws the living hunters' strategy shares by generation as a gnuplot
 * chart. chartPanels finds the parameter columns that vary and makes one panel per distinct
 * combination of their values, in first-seen order. For each generation it tallies the mean,
 * lowest and highest percentage of the living per strategy over the matching rows. gnuplotScript
 * lays the panels out in a near-square grid, each as inline data plus a band-and-line plot.
 * drawChart locks the output, runs gnuplot, and writes its output through a ReplacementFile only
 * once drawing succeeded.
 */
#include "lab/strategy_chart.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>

#include "lab/census_file.h"
#include "lab/output_lock.h"
#include "lab/parameter_assignments.h"
#include "os/files.h"
#include "output/diagnostics.h"
#include "output/gnuplot.h"
#include "output/strategy_styles.h"

namespace hunters {

namespace {

constexpr int PARAMETER_COUNT = static_cast<int>(NAMED_PARAMETERS.size());
constexpr std::array<int, 3> ALIVE_COLUMNS{COLUMN_END_ATTACKING_ALIVE, COLUMN_END_SHARING_ALIVE,
                                           COLUMN_END_HOARDING_ALIVE};

// The parameter columns whose values differ between rows.
std::vector<int> variedColumns(const std::filesystem::path& table) {
  // The first row is the reference: a parameter varies when any row differs from it.
  std::optional<CensusRow> first;
  std::array<bool, PARAMETER_COUNT> varies{};
  // The table is read here once, and again in chartPanels.
  forEachCensusRow(table, [&](const CensusRow& row) {
    if (!first) first = row;
    for (int i = 0; i < PARAMETER_COUNT; ++i) {
      if (row[COLUMN_FIRST_PARAMETER + i] != (*first)[COLUMN_FIRST_PARAMETER + i]) varies[i] = true;
    }
  });
  std::vector<int> columns;
  for (int i = 0; i < PARAMETER_COUNT; ++i) {
    if (varies[i]) columns.push_back(COLUMN_FIRST_PARAMETER + i);
  }
  return columns;
}

// Per strategy, the count, sum, lowest and highest of percentage shares at one generation of one
// panel.
struct ShareTally {
  std::array<int64_t, 3> count{};
  std::array<double, 3> sum{};
  std::array<double, 3> lowest{};
  std::array<double, 3> highest{};

  void add(size_t strategy, double share) {
    // The first share sets both lowest and highest, so the zero starting values never stand.
    if (count[strategy] == 0 || share < lowest[strategy]) lowest[strategy] = share;
    if (count[strategy] == 0 || share > highest[strategy]) highest[strategy] = share;
    sum[strategy] += share;
    ++count[strategy];
  }
};

// With width and hunters varying at 20 and 50, the title reads "width=20 hunters=50".
std::string panelTitle(const std::vector<int>& columns, const std::vector<int64_t>& values) {
  if (columns.empty()) return "all runs";
  std::string title;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) title += ' ';
    title += NAMED_PARAMETERS[static_cast<size_t>(columns[i] - COLUMN_FIRST_PARAMETER)].name;
    title += '=' + std::to_string(values[i]);
  }
  return title;
}

// `text` as a gnuplot string in single quotes, where a quote is written twice.
std::string gnuplotQuoted(const std::string& text) {
  std::string result = "'";
  // For example, it's becomes 'it''s'.
  for (char c : text) result += c == '\'' ? std::string("''") : std::string(1, c);
  return result + "'";
}

}  // namespace

std::vector<ChartPanel> chartPanels(const std::filesystem::path& table) {
  const std::vector<int> columns = variedColumns(table);
  // Maps the varied columns' values to a panel index, so panels follow the order in which they
  // first appear.
  std::map<std::vector<int64_t>, size_t> panelOf;
  std::vector<std::map<int64_t, ShareTally>> tallies;
  std::vector<ChartPanel> panels;
  forEachCensusRow(table, [&](const CensusRow& row) {
    std::vector<int64_t> key;
    for (int column : columns) key.push_back(row[column]);
    const auto [entry, added] = panelOf.emplace(key, panels.size());
    if (added) {
      panels.push_back({panelTitle(columns, key), {}});
      tallies.emplace_back();
    }
    const int64_t living = row.survivors();
    // Rows with no survivors add nothing, so a panel whose rows all have none ends up with no
    // points.
    if (living == 0) return;
    // std::map keeps generations sorted, so each panel's points come out in increasing generation.
    ShareTally& tally = tallies[entry->second][row[COLUMN_GENERATION]];
    for (size_t s = 0; s < 3; ++s) {
      tally.add(s,
                100.0 * static_cast<double>(row[ALIVE_COLUMNS[s]]) / static_cast<double>(living));
    }
  });
  for (size_t p = 0; p < panels.size(); ++p) {
    for (const auto& [generation, tally] : tallies[p]) {
      ChartPoint point{generation, {}};
      for (size_t s = 0; s < 3; ++s) {
        // Each tallied row adds to all three strategies, so count[s] is at least 1 here.
        point.strategies[s] = {tally.sum[s] / static_cast<double>(tally.count[s]), tally.lowest[s],
                               tally.highest[s]};
      }
      panels[p].points.push_back(point);
    }
  }
  return panels;
}

bool isChartFileName(const std::filesystem::path& output) {
  const std::string extension = output.extension().string();
  return extension == ".svg" || extension == ".png";
}

void checkChartPlace(const std::filesystem::path& output, const std::string& option) {
  if (!isChartFileName(output)) {
    throw UsageError(option + " " + output.string() +
                     ": the chart's file must end in .svg or .png");
  }
  checkOutputPlace(output, option, "chart");
}

namespace {

// The terminal by the file's extension, and what every panel shares.
std::string chartSettings(const std::filesystem::path& output, size_t rows, size_t columns) {
  // 440 pixels per column and 330 per row, plus 30 for the title: 2 rows of 2 columns give
  // 880,690.
  const std::string size = std::to_string(440 * columns) + "," + std::to_string(330 * rows + 30);
  std::string script =
      output.extension() == ".png"
          ? "set terminal pngcairo size " + size + " noenhanced font 'Sans,9'\n"
          : "set terminal svg size " + size + " noenhanced font 'Sans,11' background '#ffffff'\n";
  script += "set style fill transparent solid 0.18 noborder\n";
  script += "set yrange [0:100]\nset xlabel 'generation'\nset ylabel 'share of the living (%)'\n";
  script += "set key bmargin center horizontal maxrows 1 samplen 2\n";
  script += "set tmargin 3\nset bmargin 5\nset lmargin 8\nset grid\nset format x '%.0f'\n";
  script += "set multiplot layout " + std::to_string(rows) + "," + std::to_string(columns) +
            " title 'Living hunters by strategy at the end of each generation: mean over "
            "repetitions, band from lowest to highest'\n";
  return script;
}

// The panel's numbers as a gnuplot data block: generation, then mean, lowest
// and highest of each strategy.
std::string panelData(const std::string& block, const ChartPanel& panel) {
  std::string data = block + " << EOD\n";
  for (const ChartPoint& point : panel.points) {
    data += std::to_string(point.generation);
    for (const ShareBand& band : point.strategies) {
      data += ' ' + std::to_string(band.mean) + ' ' + std::to_string(band.lowest) + ' ' +
              std::to_string(band.highest);
    }
    data += '\n';
  }
  return data + "EOD\n";
}

// A band and a line per strategy; points on the line too while they are few.
std::string panelPlot(const std::string& block, const ChartPanel& panel) {
  if (panel.points.empty()) {
    // Plots NaN over a fixed range so the empty panel still fills its cell in the layout, with the
    // label shown.
    return "set xtics 1\nset label 1 'nobody was alive at the end of a generation' at graph "
           "0.5,0.5 center\nplot [0:1] NaN notitle\nunset label 1\n";
  }
  // Whole generations on the axis, about ten tics at most.
  const int64_t lastGeneration = panel.points.back().generation;
  std::string plot =
      "set xtics " + std::to_string(std::max<int64_t>(1, (lastGeneration + 9) / 10)) + "\nplot ";
  const std::string line = panel.points.size() <= 20 ? "linespoints pt 7 ps 0.4" : "lines";
  for (size_t s = 0; s < 3; ++s) {
    const std::string colour = std::string("lc rgb '") + STRATEGY_STYLES[s].colour + "'";
    // Column 1 is the generation; strategy s has its mean in column 2+3s, with lowest and highest
    // after it, so s=1 uses columns 5, 6 and 7.
    const size_t mean = 2 + 3 * s;
    if (s > 0) plot += ", ";
    // A filledcurves plot with two y columns fills between lowest and highest; the band comes
    // before the line so the line is drawn over it.
    plot += block + " using 1:" + std::to_string(mean + 1) + ":" + std::to_string(mean + 2) +
            " with filledcurves " + colour + " notitle, ";
    plot += block + " using 1:" + std::to_string(mean) + " with " + line + " lw 2 " + colour +
            " title '" + STRATEGY_STYLES[s].name + "'";
  }
  return plot + "\n";
}

}  // namespace

std::string gnuplotScript(const std::vector<ChartPanel>& panels,
                          const std::filesystem::path& output) {
  // At least one cell, so an empty panel list still gives a valid layout.
  const auto count = std::max<size_t>(panels.size(), 1);
  size_t columns = 1;
  while (columns * columns < count) ++columns;
  std::string script = chartSettings(output, (count + columns - 1) / columns, columns);
  for (size_t p = 0; p < panels.size(); ++p) {
    // Each panel gets its own data block name, so blocks cannot clash within one script.
    const std::string block = "$panel" + std::to_string(p);
    script += panelData(block, panels[p]);
    script += "set title " + gnuplotQuoted(panels[p].title) + "\n";
    script += panelPlot(block, panels[p]);
  }
  return script + "unset multiplot\n";
}

int drawChart(const std::filesystem::path& table, const std::filesystem::path& output,
              Diagnostics& diagnostics) {
  // The lock is held until return, across the gnuplot run and the write.
  const std::unique_ptr<TargetLock> lock = lockOutput(output);
  const std::vector<ChartPanel> panels = chartPanels(table);
  const std::optional<Gnuplot> gnuplot = Gnuplot::find();
  if (!gnuplot) {
    diagnostics.error(std::string("no chart was drawn: ") + GNUPLOT_NOT_FOUND);
    return 1;
  }
  const GnuplotOutput drawn = gnuplot->run(gnuplotScript(panels, output));
  if (!drawn.drawn()) {
    diagnostics.error("gnuplot failed to draw " + output.string() +
                      (drawn.complaint.empty() ? "" : ": " + drawn.complaint));
    return 1;
  }
  // Reached only after gnuplot drew the chart, so a failed drawing leaves any existing file at
  // output as it was.
  ReplacementFile chart(output);
  chart.stream() << drawn.output;
  if (!chart.commit()) {
    diagnostics.error("cannot write chart " + output.string() + ": " + chart.error().message());
    return 1;
  }
  return 0;
}

}  // namespace hunters
