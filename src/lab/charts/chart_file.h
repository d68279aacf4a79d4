#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "lab/charts/facet_grid.h"
#include "model/census.h"
#include "output/diagnostics.h"
#include "output/strategy_styles.h"

namespace hunters {

// What the lab's charts share: their files, their page and how gnuplot draws
// them.

// True for the file names a chart can be written to: .svg, .png or .pdf.
bool isChartFileName(const std::filesystem::path& output);

// A UsageError when a chart cannot be written to `output`: not .svg, .png or
// .pdf, a directory, or in a directory that cannot be written; `option` names it.
void checkChartPlace(const std::filesystem::path& output, const std::string& option);

// The page of a chart: a grid of panels sized for a journal's column (one
// panel) or page width (more), the headers of the grid's rows and columns,
// one line of text above each panel, and one legend below them all.
// An entry of a legend: a gnuplot plot style ("with lines lc rgb '#404040'")
// and its title.
struct LegendEntry {
  std::string style;
  std::string title;
};

class ChartPage {
 public:
  // `title`: up to two lines, "\n" between them; `xLabel` and `yLabel` are
  // written once, beside the grid.
  ChartPage(const FacetGrid& grid, std::string title, std::string xLabel, std::string yLabel,
            std::vector<LegendEntry> legend);

  // The terminal, as SVG, PNG or PDF by `output`'s extension, and the start of
  // the multiplot; it sets P, by which the charts multiply their points' sizes,
  // and KEY_WIDTH, the legend's.
  // The file's name is never in the script.
  std::string opening(const std::filesystem::path& output) const;
  // Puts the next plot in `panel`'s place, with `caption` above it; tic
  // labels only on the grid's left column and bottom row.
  std::string panelPlace(const FacetPanel& panel, const std::string& caption) const;
  // The headers, axis labels, title and the legend; the end of the multiplot.
  std::string closing() const;

  double widthInches() const { return width_; }
  double heightInches() const { return height_; }

 private:
  double x(double inches) const { return inches / width_; }
  double y(double inches) const { return inches / height_; }
  double panelLeft(size_t column) const;
  double panelTop(size_t row) const;  // from the top of the page

  const FacetGrid& grid_;
  std::string title_;
  std::string xLabel_;
  std::string yLabel_;
  std::vector<LegendEntry> legend_;
  size_t titleLines_ = 1;
  size_t legendColumns_ = 1;
  double legendHeight_ = 0;
  double width_ = 0;
  double height_ = 0;
  double panelWidth_ = 0;
  double panelHeight_ = 0;
  double top_ = 0;  // above the first row's captions
};

// The style of census class `c` (an index of CENSUS_CLASSES): its name and colour.
const SquareStyle& censusClassStyle(size_t c);

// `colour` ("#rrggbb") with gnuplot's transparency `alpha` ("80": half) in front.
std::string translucent(const char* colour, const char* alpha);

// `text` as a gnuplot string in single quotes, where a quote is written twice.
std::string gnuplotQuoted(const std::string& text);

// `value` with four decimals, "NaN" for none: what the data blocks hold.
std::string dataNumber(double value);

// The census table's column of each of the grid's factors, in order.
std::vector<int> factorColumns(const FacetGrid& grid);

// Runs `script`, which draws on gnuplot's standard output, and writes what it
// drew whole to `output`, holding its lock. A RunFailure when gnuplot is
// missing or failed, or the file could not be written; a UsageError when
// `output` is locked.
void drawChartFile(const std::string& script, const std::filesystem::path& output,
                   std::string_view program);

}  // namespace hunters
