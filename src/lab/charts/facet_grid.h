#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "output/diagnostics.h"

namespace hunters {

// How a chart lays its panels out: a grid of two factors, the varied
// parameters that the chart does not draw along its x axis.

// More panels than this cannot be read on a page.
inline constexpr size_t MOST_PANELS = 25;

// A parameter that differs between runs, with its values in ascending order.
struct FacetFactor {
  std::string name;
  std::vector<int64_t> values;
};

// Which parameters a user chose for the rows and the columns; empty: the first
// varied parameters the chart does not draw along x.
struct FacetChoice {
  std::string rows;
  std::string columns;
};

// One panel: its place in the grid and the values of the grid's factors.
struct FacetPanel {
  size_t row = 0;
  size_t column = 0;
  std::vector<int64_t> key;  // by FacetGrid::factors
};

struct FacetGrid {
  // The parameters that tell panels apart: the rows' (one, then any others
  // varied that no option placed, so that no panel mixes their values), then
  // the columns'.
  std::vector<std::string> factors;
  size_t rows = 1;
  size_t columns = 1;
  std::vector<FacetPanel> panels;          // row by row
  std::vector<std::string> rowHeaders;     // "vision=3", one per row; none without a row factor
  std::vector<std::string> columnHeaders;  // one per column; none without a column factor
  // Set only when one factor's values are wrapped over several rows: each
  // panel's own header, as "vision=3".
  std::vector<std::string> panelHeaders;

  // The panel of the runs with these values of `factors`.
  size_t panelOf(const std::vector<int64_t>& key) const;

 private:
  friend FacetGrid facetGrid(const std::vector<FacetFactor>&, const std::string&,
                             const FacetChoice&);
  std::map<std::vector<int64_t>, size_t> index_;
};

// The grid for `varied` (in the table's or sweep's order) when `x` (empty for
// none) is drawn along the x axis. A UsageError, before anything runs, when a
// chosen facet is not varied, is x, or is chosen twice, or when the grid would
// hold more than MOST_PANELS panels.
FacetGrid facetGrid(const std::vector<FacetFactor>& varied, const std::string& x,
                    const FacetChoice& choice);

// The parameters whose values differ between the rows of a census table.
std::vector<FacetFactor> tableFactors(const std::filesystem::path& table);

}  // namespace hunters
