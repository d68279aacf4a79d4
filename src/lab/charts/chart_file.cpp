/*
 * Sizes a chart's page in inches and writes the gnuplot script that frames it. ChartPage computes
 * the panel size, margins and legend rows once in its constructor. A script is built as opening(),
 * then for each panel panelPlace() followed by that panel's plot, then closing() for the titles,
 * headers and legend. drawChartFile runs the finished script and writes the result under the
 * output's lock. The free helpers quote strings, colours and numbers the way the scripts need
 * them.
 */
#include "lab/charts/chart_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "lab/tables/census_file.h"
#include "lab/tables/output_lock.h"
#include "os/files.h"
#include "output/gnuplot.h"

namespace hunters {

namespace {

// The page, in inches: a journal's column for one panel, its page width for
// more, and the room around the panels.
constexpr double ONE_COLUMN = 3.5, TWO_COLUMNS = 7.0;
constexpr double LEFT = 0.55, RIGHT = 0.18, ROW_HEADER = 0.2;
constexpr double TOP = 0.06, TITLE_LINE = 0.17, COLUMN_HEADER = 0.18, CAPTION = 0.17;
constexpr double ROW_GAP = 0.1, COLUMN_GAP = 0.1, BELOW = 0.36;
// The legend: room above and below it, a row of entries, an entry's sample
// and one character of its title.
constexpr double LEGEND = 0.12, LEGEND_ROW = 0.14, LEGEND_SAMPLE = 0.5, LEGEND_CHARACTER = 0.06;
// Panels are PANEL_SHAPE as tall as they are wide, clamped to between LOWEST_PANEL and
// HIGHEST_PANEL inches.
constexpr double LOWEST_PANEL = 0.85, HIGHEST_PANEL = 2.0, PANEL_SHAPE = 0.68;
// Text sizes, in points: what a printed figure still reads.
constexpr double FONT = 7, SMALL_FONT = 6;
// A PNG's pixels per inch, and those of an SVG, whose units are CSS pixels.
constexpr double PNG_DPI = 200, SVG_DPI = 96, POINTS_PER_INCH = 72;

std::string fixed(double value, const char* format = "%.4f") {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A gnuplot position in screen fractions, 0 to 1 across and up the page.
std::string screen(double x, double y) { return "at screen " + fixed(x) + "," + fixed(y); }

}  // namespace

// The comparison is case-sensitive, so "chart.SVG" is rejected.
bool isChartFileName(const std::filesystem::path& output) {
  const std::string extension = output.extension().string();
  return extension == ".svg" || extension == ".png" || extension == ".pdf";
}

void checkChartPlace(const std::filesystem::path& output, const std::string& option) {
  if (!isChartFileName(output)) {
    throw UsageError(option + " " + output.string() +
                     ": the chart's file must end in .svg, .png or .pdf");
  }
  checkOutputPlace(output, option, "chart");
}

ChartPage::ChartPage(const FacetGrid& grid, std::string title, std::string xLabel,
                     std::string yLabel, std::vector<LegendEntry> legend)
    : grid_(grid),
      title_(std::move(title)),
      xLabel_(std::move(xLabel)),
      yLabel_(std::move(yLabel)),
      legend_(std::move(legend)) {
  // Any newline makes the title two lines; closing() draws only the text before and after the
  // first one.
  titleLines_ = title_.find('\n') == std::string::npos ? 1 : 2;
  width_ = grid.columns == 1 ? ONE_COLUMN : TWO_COLUMNS;
  const auto columns = static_cast<double>(grid.columns);
  const auto rows = static_cast<double>(grid.rows);
  const double right = RIGHT + (grid.rowHeaders.empty() ? 0 : ROW_HEADER);
  // For example, two columns without row headers: (7.0 - 0.55 - 0.18 - 0.1) / 2 = 3.085 in wide,
  // and 3.085 * 0.68 = 2.098 is clamped to 2.0 in tall. One column: 2.77 wide, 1.88 tall.
  panelWidth_ = (width_ - LEFT - right - COLUMN_GAP * (columns - 1)) / columns;
  panelHeight_ = std::clamp(panelWidth_ * PANEL_SHAPE, LOWEST_PANEL, HIGHEST_PANEL);
  top_ = TOP + TITLE_LINE * static_cast<double>(titleLines_) +
         (grid.columnHeaders.empty() ? 0 : COLUMN_HEADER);
  // The legend's entries in columns as wide as the longest, in as many rows as they need.
  size_t longest = 0;
  for (const LegendEntry& entry : legend_) longest = std::max(longest, entry.title.size());
  const double entryWidth = LEGEND_SAMPLE + static_cast<double>(longest) * LEGEND_CHARACTER;
  // With a longest title of 12 characters, an entry is 0.5 + 0.72 = 1.22 in, and 6.8 / 1.22 gives
  // 5 columns. There is at least one column even when an entry is wider than the page.
  legendColumns_ = std::max<size_t>(1, static_cast<size_t>((width_ - 0.2) / entryWidth));
  // This is ceiling division: 7 entries in 5 columns take 2 rows. An empty legend takes 0 rows,
  // which leaves only the LEGEND padding.
  const size_t legendRows = (legend_.size() + legendColumns_ - 1) / legendColumns_;
  legendHeight_ = LEGEND + LEGEND_ROW * static_cast<double>(legendRows);
  // From the top down: the title and headers, each row's caption and panel, the gaps between rows,
  // the room for the x label, and the legend.
  height_ = top_ + rows * (CAPTION + panelHeight_) + (rows - 1) * ROW_GAP + BELOW + legendHeight_;
}

// The x of a column's left edge in inches from the page's left; x() turns it into a screen
// fraction.
double ChartPage::panelLeft(size_t column) const {
  return LEFT + static_cast<double>(column) * (panelWidth_ + COLUMN_GAP);
}

// The panel's own top edge, below its caption, in inches from the page's top; callers flip it with
// 1 - y() because gnuplot's screen y runs upward.
double ChartPage::panelTop(size_t row) const {
  return top_ + static_cast<double>(row) * (CAPTION + panelHeight_ + ROW_GAP) + CAPTION;
}

std::string ChartPage::opening(const std::filesystem::path& output) const {
  const std::string extension = output.extension().string();
  // In points, the same on every terminal; a picture in pixels scales it.
  const std::string font = "font 'DejaVu Sans," + fixed(FONT, "%.0f") + "'";
  std::string terminal;
  if (extension == ".pdf") {
    terminal =
        "pdfcairo size " + fixed(width_, "%.2f") + "in," + fixed(height_, "%.2f") + "in " + font;
  } else if (extension == ".png") {
    // 200 / 72 ≈ 2.778, so fonts, lines and points sized in points come out at their printed size
    // on a 200 dpi picture.
    const double scale = PNG_DPI / POINTS_PER_INCH;
    terminal = "pngcairo size " + std::to_string(std::lround(width_ * PNG_DPI)) + "," +
               std::to_string(std::lround(height_ * PNG_DPI)) + " " + font + " fontscale " +
               fixed(scale, "%.3f") + " linewidth " + fixed(scale, "%.3f") + " pointscale " +
               fixed(scale, "%.3f");
  } else {
    const double scale = SVG_DPI / POINTS_PER_INCH;
    terminal = "svg size " + std::to_string(std::lround(width_ * SVG_DPI)) + "," +
               std::to_string(std::lround(height_ * SVG_DPI)) + " " + font + " fontscale " +
               fixed(scale, "%.3f") + " linewidth " + fixed(scale, "%.3f") +
               " background '#ffffff'";
  }
  // P scales the points: gnuplot's SVG terminal has no scale of its own for
  // them. KEY_WIDTH narrows the legend's columns where cairo draws the text
  // narrower than gnuplot reckons, and widens them where a browser draws it wider.
  const bool cairo = extension == ".png" || extension == ".pdf";
  // noenhanced makes gnuplot print characters such as _ and ^ in titles literally rather than as
  // markup.
  return "set terminal " + terminal + " noenhanced\nP = " + (cairo ? "1" : "2") +
         "\nKEY_WIDTH = " + (cairo ? "-2" : "1") + "\nset multiplot\nunset key\nunset xlabel\n" +
         "unset ylabel\nunset title\n";
}

std::string ChartPage::panelPlace(const FacetPanel& panel, const std::string& caption) const {
  const double left = panelLeft(panel.column);
  const double top = panelTop(panel.row);
  // The margins pin the next plot's frame to the panel's place; the top and bottom are flipped
  // from inches-down to screen-up.
  std::string script = "set lmargin at screen " + fixed(x(left)) + "\nset rmargin at screen " +
                       fixed(x(left + panelWidth_)) + "\nset tmargin at screen " +
                       fixed(1 - y(top)) + "\nset bmargin at screen " +
                       fixed(1 - y(top + panelHeight_)) + "\n";
  // Tic labels only where the grid's edge has room for them.
  script += panel.column == 0 ? "set format y '%g'\n" : "set format y ''\n";
  // A panel counts as lowest when no panel sits directly below it in its column. In a wrapped grid
  // with a short last row, the panels above the gap keep their x tic labels.
  const bool lowest =
      std::none_of(grid_.panels.begin(), grid_.panels.end(), [&](const FacetPanel& other) {
        return other.row == panel.row + 1 && other.column == panel.column;
      });
  script += lowest ? "set format x '%g'\n" : "set format x ''\n";
  // Every panel reuses label 1, so each caption replaces the previous one before the next plot.
  script += "set label 1 " + gnuplotQuoted(caption) + " " +
            screen(x(left + panelWidth_ / 2), 1 - y(top - CAPTION / 2)) + " center font '," +
            fixed(SMALL_FONT, "%.0f") + "'\n";
  return script;
}

std::string ChartPage::closing() const {
  // Clears the last panel's caption so the legend's plot does not draw it again; closing() then
  // numbers its own labels from 1.
  std::string script = "unset label\n";
  size_t label = 1;
  const auto text = [&](const std::string& words, double atX, double atY, const char* more) {
    script += "set label " + std::to_string(label++) + " " + gnuplotQuoted(words) + " " +
              screen(atX, atY) + " " + more + "\n";
  };
  // The title, a line at a time.
  const size_t cut = title_.find('\n');
  // The first line is centred 0.6 of a title line below TOP, and the second one line lower.
  text(title_.substr(0, cut), 0.5, 1 - y(TOP + TITLE_LINE * 0.6), "center");
  if (cut != std::string::npos) {
    text(title_.substr(cut + 1), 0.5, 1 - y(TOP + TITLE_LINE * 1.6), "center");
  }
  for (size_t c = 0; c < grid_.columnHeaders.size(); ++c) {
    text(grid_.columnHeaders[c], x(panelLeft(c) + panelWidth_ / 2), 1 - y(top_ - COLUMN_HEADER / 2),
         "center");
  }
  const double gridRight = panelLeft(grid_.columns - 1) + panelWidth_;
  for (size_t r = 0; r < grid_.rowHeaders.size(); ++r) {
    text(grid_.rowHeaders[r], x(gridRight + ROW_HEADER * 0.55),
         1 - y(panelTop(r) + panelHeight_ / 2), "center rotate by -90");
  }
  const double gridBottom = panelTop(grid_.rows - 1) + panelHeight_;
  // The x label is measured from the page's bottom, so it is not flipped: it sits a quarter into
  // the BELOW room, just above the legend.
  text(xLabel_, x((LEFT + gridRight) / 2), y(legendHeight_ + BELOW * 0.25), "center");
  // The y label goes 0.1 in from the left edge, halfway between the first panel's top and the last
  // row's bottom.
  text(yLabel_, x(0.1), 1 - y((panelTop(0) + gridBottom) / 2), "center rotate by 90");
  // The legend, below the grid, over the whole page.
  script +=
      "set lmargin at screen 0\nset rmargin at screen 1\nset bmargin at screen 0\n"
      "set tmargin at screen " +
      fixed(y(legendHeight_)) +
      "\nunset border\nunset tics\nunset grid\nunset title\n"
      "set key " +
      screen(0.5, y(legendHeight_ / 2)) + " center center horizontal maxcols " +
      std::to_string(legendColumns_) + " samplen 2 width KEY_WIDTH Left reverse\nplot [0:1] [0:1] ";
  // The legend is a plot of NaN curves: they draw nothing, but each one's style and title still
  // appear in the key. The top margin at legendHeight_ keeps that empty plot inside the legend's
  // strip.
  for (const LegendEntry& entry : legend_) {
    script += (&entry == &legend_.front() ? "" : ", ") + std::string("NaN ") + entry.style +
              " title " + gnuplotQuoted(entry.title);
  }
  return script + "\nunset multiplot\n";
}

std::string translucent(const char* colour, const char* alpha) {
  // gnuplot reads "#AARRGGBB", so the colour's own '#' is dropped: ("#404040", "80") gives
  // "#80404040".
  return std::string("#") + alpha + (colour[0] == '#' ? colour + 1 : colour);
}

std::string gnuplotQuoted(const std::string& text) {
  std::string result = "'";
  // "it's" becomes 'it''s'.
  for (char c : text) result += c == '\'' ? std::string("''") : std::string(1, c);
  return result + "'";
}

std::string dataNumber(double value) {
  // NaN lets gnuplot skip a missing value instead of drawing it as a number.
  if (std::isnan(value)) return "NaN";
  return fixed(value);
}

std::vector<int> factorColumns(const FacetGrid& grid) {
  std::vector<int> columns;
  // The columns follow FacetGrid::factors, so a key read from a row with them matches panelOf's
  // keys.
  for (const std::string& name : grid.factors) columns.push_back(parameterColumn(name));
  return columns;
}

void drawChartFile(const std::string& script, const std::filesystem::path& output,
                   std::string_view program) {
  // The lock lives until the function returns, through both the drawing and the writing.
  const std::unique_ptr<TargetLock> lock = lockOutput(output, program);
  const std::optional<Gnuplot> gnuplot = Gnuplot::find();
  if (!gnuplot) throw RunFailure(std::string("no chart was drawn: ") + GNUPLOT_NOT_FOUND);
  const GnuplotOutput drawn = gnuplot->run(script);
  if (!drawn.drawn()) {
    throw RunFailure("gnuplot failed to draw " + output.string() +
                     (drawn.complaint.empty() ? "" : ": " + drawn.complaint));
  }
  // The output is opened only after gnuplot has drawn, so a missing or failing gnuplot throws
  // before output is touched.
  ReplacementFile chart(output);
  chart.stream() << drawn.output;
  if (!chart.commit()) {
    throw RunFailure("cannot write chart " + output.string() + ": " + chart.error().message());
  }
}

const SquareStyle& censusClassStyle(size_t c) {
  // The style is looked up through the class's strategy, so classes with the same strategy share a
  // colour.
  return STRATEGY_STYLES[strategyIndex(CENSUS_CLASSES[c].strategy)];
}

}  // namespace hunters
