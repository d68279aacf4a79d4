#pragma once

#include <pybind11/pybind11.h>

#include <string_view>
#include <vector>

#include "python/table_runs.h"

namespace hunters {

namespace py = pybind11;

// The CSV text of a table with `columns` (its header first) as numpy columns:
// (names, block, others), where block is a 2-D int64 array with a row for each
// column of whole numbers, the columns called `names`, and others a list of
// (position, name, values, missing) for the rest: int64 values with a bool
// array of the missing for optional counts, float64 for fractions (NaN where
// empty), a list of str or None for strategies. A ValueError when the text is
// not such a table. Numbers read this way, into one block, take a fraction of
// the time a general CSV reader does.
py::tuple tableColumns(std::string_view text, const std::vector<ColumnKind>& columns);

}  // namespace hunters
