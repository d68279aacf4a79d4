/*
 * Parses a table's CSV text, which must have exactly the given columns, straight into numpy
 * arrays. The header must equal the column names joined by commas. Rows are counted by newlines so
 * every array is sized before filling. Each column gets a ColumnFill by its kind: whole-number
 * columns each take one row of a shared 2-D int64 block, optional counts get values plus a missing
 * mask, fractions get float64 with NaN for empty, and strategies get a Python list. A row with the
 * wrong number of fields or an unreadable number raises UsageError naming its line.
 */
#include "python/table_columns.h"

#include <pybind11/numpy.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "output/diagnostics.h"

namespace hunters {

namespace {

enum class Holds { Whole, OptionalWhole, Real, Text };

// Any kind not named here, such as count, integer or flag, is read as a whole number.
Holds holdsOf(const std::string& holds) {
  if (holds == "optional_count") return Holds::OptionalWhole;
  if (holds == "share" || holds == "rate") return Holds::Real;
  if (holds == "strategy") return Holds::Text;
  return Holds::Whole;
}

// One column being filled, row by row: its whole numbers in a row of the
// table's block of them, or its own arrays.
struct ColumnFill {
  Holds holds;
  // Points at this column's row of the shared block; null for other kinds.
  int64_t* wholes = nullptr;
  py::array_t<int64_t> optionalWholes;
  py::array_t<double> reals;
  py::array_t<bool> missing;
  py::list texts;
};

[[noreturn]] void notATable(size_t line) {
  throw UsageError("line " + std::to_string(line) + " is not a row of the table");
}

// The whole field must be a base-10 integer that fits int64: '12' gives 12, while '12 ', '+12', an
// empty field or an overflow rejects the row.
int64_t wholeOf(std::string_view field, size_t line) {
  const char* end = field.data() + field.size();
  int64_t value = 0;
  const auto [stop, error] = std::from_chars(field.data(), end, value);
  if (error != std::errc() || stop != end) notATable(line);
  return value;
}

void fill(ColumnFill& column, std::string_view field, py::ssize_t row, size_t line) {
  const char* end = field.data() + field.size();
  switch (column.holds) {
    case Holds::Text:
      if (field.empty()) {
        column.texts.append(py::none());
      } else {
        column.texts.append(py::str(field.data(), field.size()));
      }
      return;
    case Holds::Real: {
      double value = std::numeric_limits<double>::quiet_NaN();
      // An empty field stays NaN; anything else must parse completely as a double.
      if (!field.empty() && std::from_chars(field.data(), end, value).ptr != end) notATable(line);
      column.reals.mutable_data()[row] = value;
      return;
    }
    case Holds::OptionalWhole:
      column.missing.mutable_data()[row] = field.empty();
      // A missing count stores 0 under a true mask, so every slot of the values array is set.
      column.optionalWholes.mutable_data()[row] = field.empty() ? 0 : wholeOf(field, line);
      return;
    case Holds::Whole:
      column.wholes[row] = wholeOf(field, line);
      return;
  }
}

}  // namespace

py::tuple tableColumns(std::string_view text, const std::vector<ColumnKind>& columns) {
  std::string header;
  // Columns run, seed and food give the header 'run,seed,food'.
  for (const ColumnKind& column : columns) header += (header.empty() ? "" : ",") + column.name;
  const size_t headerEnd = text.find('\n');
  if (text.substr(0, headerEnd) != header) throw UsageError("the table's header is not its own");
  // With no newline, headerEnd is npos, the whole text must equal the header, and there are no
  // rows.
  std::string_view rows = headerEnd == std::string_view::npos ? "" : text.substr(headerEnd + 1);
  py::ssize_t count = 0;
  // Only newline-terminated lines count as rows; text after the final newline is not read.
  for (const char c : rows) count += c == '\n' ? 1 : 0;

  py::ssize_t wholeCount = 0;
  for (const ColumnKind& column : columns) wholeCount += holdsOf(column.holds) == Holds::Whole;
  // Shape (wholeCount, count): one row for each whole column, one column for each table row.
  py::array_t<int64_t> wholes(std::vector<py::ssize_t>{wholeCount, count});
  std::vector<ColumnFill> fills;
  py::ssize_t nextWhole = 0;
  for (const ColumnKind& column : columns) {
    // Every kind starts with zero-length placeholder arrays, replaced below when its kind needs
    // them.
    ColumnFill filling{holdsOf(column.holds),   nullptr,
                       py::array_t<int64_t>(0), py::array_t<double>(0),
                       py::array_t<bool>(0),    py::list()};
    // mutable_data(i) points at row i of the block, handed to whole columns in their table order.
    if (filling.holds == Holds::Whole) filling.wholes = wholes.mutable_data(nextWhole++);
    if (filling.holds == Holds::OptionalWhole) {
      filling.optionalWholes = py::array_t<int64_t>(count);
      filling.missing = py::array_t<bool>(count);
    }
    if (filling.holds == Holds::Real) filling.reals = py::array_t<double>(count);
    fills.push_back(std::move(filling));
  }
  for (py::ssize_t row = 0; row < count; ++row) {
    const size_t lineEnd = rows.find('\n');
    std::string_view line = rows.substr(0, lineEnd);
    rows.remove_prefix(lineEnd + 1);
    const size_t lineNumber = static_cast<size_t>(row) + 2;
    for (size_t c = 0; c < fills.size(); ++c) {
      const size_t comma = line.find(',');
      // A comma must follow every field but the last, and none may follow the last. With three
      // columns, 'a,b' fails at the second field and 'a,b,c,d' at the third.
      if ((comma == std::string_view::npos) != (c + 1 == fills.size())) notATable(lineNumber);
      fill(fills[c], line.substr(0, comma), row, lineNumber);
      line.remove_prefix(comma == std::string_view::npos ? line.size() : comma + 1);
    }
  }

  py::list others;
  py::list wholeNames;
  for (size_t c = 0; c < fills.size(); ++c) {
    ColumnFill& column = fills[c];
    const py::object none = py::none();
    switch (column.holds) {
      case Holds::Whole:
        wholeNames.append(columns[c].name);
        break;
      case Holds::OptionalWhole:
        others.append(py::make_tuple(c, columns[c].name, column.optionalWholes, column.missing));
        break;
      case Holds::Real:
        others.append(py::make_tuple(c, columns[c].name, column.reals, none));
        break;
      case Holds::Text:
        others.append(py::make_tuple(c, columns[c].name, column.texts, none));
        break;
    }
  }
  // Whole columns come back by name beside the block; the rest carry their position c so Python
  // can rebuild the table's column order.
  return py::make_tuple(wholeNames, wholes, others);
}

}  // namespace hunters
