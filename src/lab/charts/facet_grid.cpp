/*
 * Lays out a chart's panels from the parameters that vary. facetGrid places the chosen factors
 * (other than x) as row and column, fills the places left from the others, and makes one panel for
 * each combination of their values, indexed by its key. When one unchosen factor is the only one
 * and has more than MOST_IN_A_LINE values, its panels wrap into a near-square grid with a header
 * on each panel. tableFactors finds the varied parameters of a census table to feed it.
 */
#include "lab/charts/facet_grid.h"

#include <algorithm>
#include <array>
#include <set>

#include "lab/tables/census_file.h"

namespace hunters {

namespace {

// One factor's values laid out in a wrapped grid, when nothing else splits the runs.
constexpr size_t MOST_IN_A_LINE = 5;

const FacetFactor* factorNamed(const std::vector<const FacetFactor*>& factors,
                               const std::string& name) {
  const auto found = std::find_if(factors.begin(), factors.end(),
                                  [&](const FacetFactor* factor) { return factor->name == name; });
  // nullptr when no factor has the name; chosenFactor turns that into a UsageError.
  return found == factors.end() ? nullptr : *found;
}

// The chosen facet among `others`, checked.
const FacetFactor* chosenFactor(const std::vector<const FacetFactor*>& others,
                                const std::string& name, const std::string& x, const char* option) {
  // An empty name is no choice, which leaves the place to the automatic layout.
  if (name.empty()) return nullptr;
  if (name == x) {
    throw UsageError(std::string(option) + " " + name + ": it is the chart's x axis already");
  }
  const FacetFactor* factor = factorNamed(others, name);
  if (factor == nullptr) {
    std::string names;
    for (const FacetFactor* other : others) names += (names.empty() ? "" : ", ") + other->name;
    // The message lists the candidates, with the verb matching their number: "(vision does)" or
    // "(vision, speed do)".
    throw UsageError(std::string(option) + " " + name + ": not a parameter that varies here" +
                     (names.empty()        ? std::string(" (none does)")
                      : others.size() == 1 ? " (" + names + " does)"
                                           : " (" + names + " do)"));
  }
  return factor;
}

std::string header(const std::vector<const FacetFactor*>& factors,
                   const std::vector<int64_t>& values) {
  std::string text;
  for (size_t i = 0; i < factors.size(); ++i) {
    // Factors vision and speed with values 3 and 2 give "vision=3 speed=2".
    text += (i == 0 ? "" : " ") + factors[i]->name + "=" + std::to_string(values[i]);
  }
  return text;
}

// Every combination of the factors' values, the first factor's slowest.
std::vector<std::vector<int64_t>> combinations(const std::vector<const FacetFactor*>& factors) {
  // This starts with one empty key, so no factors still gives one panel. Values {1, 2} then {5, 6,
  // 7} give 6 keys: [1,5], [1,6], [1,7], [2,5], and so on.
  std::vector<std::vector<int64_t>> all{{}};
  for (const FacetFactor* factor : factors) {
    std::vector<std::vector<int64_t>> longer;
    for (const std::vector<int64_t>& start : all) {
      for (int64_t value : factor->values) {
        longer.push_back(start);
        longer.back().push_back(value);
      }
    }
    all = std::move(longer);
  }
  return all;
}

}  // namespace

// std::map::at throws std::out_of_range for a key that no panel has.
size_t FacetGrid::panelOf(const std::vector<int64_t>& key) const { return index_.at(key); }

FacetGrid facetGrid(const std::vector<FacetFactor>& varied, const std::string& x,
                    const FacetChoice& choice) {
  std::vector<const FacetFactor*> others;
  for (const FacetFactor& factor : varied) {
    if (factor.name != x) others.push_back(&factor);
  }
  // Two empty choices are allowed; only the same non-empty name for both is an error.
  if (!choice.rows.empty() && choice.rows == choice.columns) {
    throw UsageError("--facet-rows and --facet-cols name the same parameter, " + choice.rows);
  }
  const FacetFactor* rowFactor = chosenFactor(others, choice.rows, x, "--facet-rows");
  const FacetFactor* columnFactor = chosenFactor(others, choice.columns, x, "--facet-cols");
  // The others, in order, take the places not chosen: rows first, then columns.
  std::vector<const FacetFactor*> unplaced;
  for (const FacetFactor* factor : others) {
    if (factor != rowFactor && factor != columnFactor) unplaced.push_back(factor);
  }
  // This is decided before the placement below moves the factor into columnFactors, where the
  // wrapped layout expects it.
  const bool wrapped = rowFactor == nullptr && columnFactor == nullptr && unplaced.size() == 1 &&
                       unplaced.front()->values.size() > MOST_IN_A_LINE;
  // An unchosen factor takes the rows only when another one will take the columns. A lone factor
  // goes to the columns, which gives a single row of panels.
  if (rowFactor == nullptr && !unplaced.empty() &&
      (unplaced.size() > 1 || columnFactor != nullptr)) {
    rowFactor = unplaced.front();
    unplaced.erase(unplaced.begin());
  }
  if (columnFactor == nullptr && !unplaced.empty()) {
    columnFactor = unplaced.front();
    unplaced.erase(unplaced.begin());
  }
  std::vector<const FacetFactor*> rowFactors;
  if (rowFactor != nullptr) rowFactors.push_back(rowFactor);
  // Factors that still have no place join the rows, so that the row keys multiply and no panel
  // mixes their values.
  rowFactors.insert(rowFactors.end(), unplaced.begin(), unplaced.end());
  std::vector<const FacetFactor*> columnFactors;
  if (columnFactor != nullptr) columnFactors.push_back(columnFactor);

  const std::vector<std::vector<int64_t>> rowKeys = combinations(rowFactors);
  const std::vector<std::vector<int64_t>> columnKeys = combinations(columnFactors);
  FacetGrid grid;
  const size_t panels = rowKeys.size() * columnKeys.size();
  // For example, 3 row values × 2 × 5 column values make 30 panels, more than 25, so this throws
  // before anything is built.
  if (panels > MOST_PANELS) {
    std::string factors;
    for (const FacetFactor* factor : others) {
      factors += (factors.empty() ? "" : " x ") + std::to_string(factor->values.size()) + " " +
                 factor->name;
    }
    throw UsageError("the chart would have " + std::to_string(panels) + " panels (" + factors +
                     "), more than " + std::to_string(MOST_PANELS) +
                     " can be read: choose --facet-rows and --facet-cols, or fix a parameter");
  }
  for (const FacetFactor* factor : rowFactors) grid.factors.push_back(factor->name);
  for (const FacetFactor* factor : columnFactors) grid.factors.push_back(factor->name);
  if (wrapped) {
    size_t columns = 1;
    while (columns * columns < panels) ++columns;
    grid.columns = columns;
    grid.rows = (panels + columns - 1) / columns;
  } else {
    grid.rows = rowKeys.size();
    grid.columns = columnKeys.size();
    if (!rowFactors.empty()) {
      for (const std::vector<int64_t>& key : rowKeys)
        grid.rowHeaders.push_back(header(rowFactors, key));
    }
    if (!columnFactors.empty()) {
      for (const std::vector<int64_t>& key : columnKeys) {
        grid.columnHeaders.push_back(header(columnFactors, key));
      }
    }
  }
  for (size_t r = 0; r < rowKeys.size(); ++r) {
    for (size_t c = 0; c < columnKeys.size(); ++c) {
      std::vector<int64_t> key = rowKeys[r];
      key.insert(key.end(), columnKeys[c].begin(), columnKeys[c].end());
      const size_t place = grid.panels.size();
      // When wrapped there is one empty row key, so place runs 0, 1, 2… and is laid out row by
      // row: place 4 in 3 columns is row 1, column 1.
      FacetPanel panel{wrapped ? place / grid.columns : r, wrapped ? place % grid.columns : c, key};
      if (wrapped) grid.panelHeaders.push_back(header(columnFactors, columnKeys[c]));
      // The key is the row values then the column values, the order of grid.factors that panelOf
      // expects.
      grid.index_.emplace(key, place);
      grid.panels.push_back(std::move(panel));
    }
  }
  return grid;
}

std::vector<FacetFactor> tableFactors(const std::filesystem::path& table) {
  constexpr size_t PARAMETER_COUNT = NAMED_PARAMETERS.size();
  // One sorted, deduplicated set of values per named parameter, gathered across every row of the
  // table.
  std::array<std::set<int64_t>, PARAMETER_COUNT> values;
  forEachCensusRow(table, [&](const CensusRow& row) {
    for (size_t i = 0; i < PARAMETER_COUNT; ++i) {
      values[i].insert(row[COLUMN_FIRST_PARAMETER + static_cast<int>(i)]);
    }
  });
  std::vector<FacetFactor> factors;
  for (size_t i = 0; i < PARAMETER_COUNT; ++i) {
    // Only parameters with two or more distinct values become factors; their values come out of
    // the set in ascending order.
    if (values[i].size() > 1) {
      factors.push_back({NAMED_PARAMETERS[i].name, {values[i].begin(), values[i].end()}});
    }
  }
  return factors;
}

}  // namespace hunters
