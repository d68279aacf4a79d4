#include "lab/charts/chart_file.h"

#include <algorithm>
#include <array>
#include <optional>

#include "lab/tables/census_file.h"
#include "lab/tables/output_lock.h"
#include "os/files.h"
#include "output/gnuplot.h"

namespace hunters {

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

std::string chartLayout(const std::filesystem::path& output, size_t panels,
                        const std::string& title) {
  const size_t cells = std::max<size_t>(panels, 1) + 1;
  size_t columns = 1;
  while (columns * columns < cells) ++columns;
  const size_t rows = (cells + columns - 1) / columns;
  // In pixels: each panel, and the title above them all.
  constexpr double PANEL_WIDTH = 440, PANEL_HEIGHT = 330, ABOVE = 60;
  const double width = PANEL_WIDTH * static_cast<double>(columns);
  const double height = PANEL_HEIGHT * static_cast<double>(rows) + ABOVE;
  const std::string size =
      std::to_string(static_cast<int>(width)) + "," + std::to_string(static_cast<int>(height));
  std::string script =
      output.extension() == ".png"
          ? "set terminal pngcairo size " + size + " noenhanced font 'Sans,9'\n"
          : "set terminal svg size " + size + " noenhanced font 'Sans,11' background '#ffffff'\n";
  script += "set tmargin 3\nset bmargin 4\nset lmargin 9\nset rmargin 8\n";
  script += "set multiplot layout " + std::to_string(rows) + "," + std::to_string(columns) +
            " title \"" + title + "\"\n";
  return script;
}

std::string legendCell(const std::vector<std::string>& entries) {
  std::string script =
      "unset border\nunset tics\nunset xlabel\nunset ylabel\nunset y2label\nunset title\n"
      "unset grid\nunset label\nset key center center vertical samplen 3 spacing 1.4\n"
      "plot [0:1] [0:1] ";
  for (const std::string& entry : entries) {
    script += (&entry == &entries.front() ? "" : ", ") + std::string("NaN ") + entry;
  }
  return script + "\n";
}

std::string gnuplotQuoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("''") : std::string(1, c);
  return result + "'";
}

std::vector<int> variedColumns(const std::filesystem::path& table) {
  constexpr int PARAMETER_COUNT = static_cast<int>(NAMED_PARAMETERS.size());
  std::optional<CensusRow> first;
  std::array<bool, PARAMETER_COUNT> varies{};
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

std::string combinationTitle(const std::vector<int>& columns, const std::vector<int64_t>& values) {
  if (columns.empty()) return "all runs";
  std::string title;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) title += ' ';
    title += NAMED_PARAMETERS[static_cast<size_t>(columns[i] - COLUMN_FIRST_PARAMETER)].name;
    title += '=' + std::to_string(values[i]);
  }
  return title;
}

void drawChartFile(const std::string& script, const std::filesystem::path& output,
                   std::string_view program) {
  const std::unique_ptr<TargetLock> lock = lockOutput(output, program);
  const std::optional<Gnuplot> gnuplot = Gnuplot::find();
  if (!gnuplot) throw RunFailure(std::string("no chart was drawn: ") + GNUPLOT_NOT_FOUND);
  const GnuplotOutput drawn = gnuplot->run(script);
  if (!drawn.drawn()) {
    throw RunFailure("gnuplot failed to draw " + output.string() +
                     (drawn.complaint.empty() ? "" : ": " + drawn.complaint));
  }
  ReplacementFile chart(output);
  chart.stream() << drawn.output;
  if (!chart.commit()) {
    throw RunFailure("cannot write chart " + output.string() + ": " + chart.error().message());
  }
}

const SquareStyle& censusClassStyle(size_t c) {
  return STRATEGY_STYLES[strategyIndex(CENSUS_CLASSES[c].strategy)];
}

}  // namespace hunters
