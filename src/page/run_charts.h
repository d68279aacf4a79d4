#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "output/gnuplot.h"
#include "page/run_record.h"

namespace hunters {

// The charts of a run's census, drawn by gnuplot as SVG to stand inline in a page.
struct Chart {
  const char* name;     // "shares", "survival", "power": also the prefix of the SVG's ids
  const char* caption;  // what the chart shows, in a sentence
  std::string svg;      // one <svg> element
};

// Where every chart's plot area lies, as fractions of its width and height from
// the left and from the bottom, so that a page can find generation g's place.
struct PlotArea {
  double left;
  double right;
  double bottom;
  double top;
};
inline constexpr PlotArea PLOT_AREA{0.12, 0.97, 0.2, 0.85};

struct RunCharts {
  std::vector<Chart> charts;  // empty when the charts could not be drawn
  std::string problem;        // then why, in a line
  // The x range of every chart: generation g stands at g, the range has half a
  // generation to spare at each end.
  double firstX = 0.5;
  double lastX = 1.5;
};

// The shares of strategies at the start and end of each generation, the survival
// rates and the average powers, drawn by the gnuplot found on PATH.
RunCharts drawRunCharts(const RunRecord& record);

// The same, drawn by `gnuplot`.
RunCharts drawRunCharts(const RunRecord& record, const Gnuplot& gnuplot);

}  // namespace hunters
