#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "model/census.h"
#include "output/diagnostics.h"
#include "output/strategy_styles.h"

namespace hunters {

// What the lab's charts share: their files, their terminal and how gnuplot
// draws them.

// True for the file names a chart can be written to: .svg or .png.
bool isChartFileName(const std::filesystem::path& output);

// A UsageError when a chart cannot be written to `output`: not .svg or .png,
// a directory, or in a directory that cannot be written; `option` names it.
void checkChartPlace(const std::filesystem::path& output, const std::string& option);

// The gnuplot terminal for a chart of `panels` panels, as SVG or PNG by
// `output`'s extension, and the multiplot that lays them out in a square-ish
// grid under a `title` of two lines ("\\n" between them, no double quote),
// with one cell more, after the panels, for the legend.
std::string chartLayout(const std::filesystem::path& output, size_t panels,
                        const std::string& title);

// The legend's cell: one entry for each of `entries`, each a gnuplot plot
// style and title ("with lines lc rgb '#404040' title 'all'").
std::string legendCell(const std::vector<std::string>& entries);

// The style of census class `c` (an index of CENSUS_CLASSES): its name and colour.
const SquareStyle& censusClassStyle(size_t c);

// The data blocks of the charts give, after the x value in column 1, three
// columns for each census class in order (a mean or estimate first): the first
// of class `c`, and the first column after them all.
constexpr size_t classColumn(size_t c) { return 2 + 3 * c; }
constexpr size_t COLUMN_AFTER_CLASSES = classColumn(CENSUS_CLASS_COUNT);

// `text` as a gnuplot string in single quotes, where a quote is written twice.
std::string gnuplotQuoted(const std::string& text);

// The parameter columns whose values differ between the rows of `table`.
std::vector<int> variedColumns(const std::filesystem::path& table);

// "hunters=100 food_cells=50" for those columns and values; "all runs" for none.
std::string combinationTitle(const std::vector<int>& columns, const std::vector<int64_t>& values);

// Runs `script`, which draws on gnuplot's standard output, and writes what it
// drew whole to `output`, holding its lock. A RunFailure when gnuplot is
// missing or failed, or the file could not be written; a UsageError when
// `output` is locked.
void drawChartFile(const std::string& script, const std::filesystem::path& output,
                   std::string_view program);

}  // namespace hunters
