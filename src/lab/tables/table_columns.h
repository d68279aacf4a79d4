#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hunters {

// What a column of the lab's tables holds, as the tables write it; a reader
// takes a field for one only when it is written that way.
enum class ColumnType {
  Count,           // a whole number, not negative
  Integer,         // a whole number, which may be negative
  OptionalCount,   // a Count, or empty when there is none
  Flag,            // 1 or 0
  Share,           // a fraction of 1 in the shortest form that reads back, or empty
  Strategy,        // a census class's name, or empty
  HunterStrategy,  // a strategy's name, undecided included
};

// Whether `field` is written as a value of `type`.
bool holdsValueOf(ColumnType type, std::string_view field);

// `field` as a whole number when it is one as the tables write it: digits,
// with a minus sign only where `signedAllowed`.
std::optional<int64_t> wholeNumber(std::string_view field, bool signedAllowed = false);

// The fields of a row, split at its commas.
std::vector<std::string_view> fieldsOf(std::string_view row);

// Adds `value` in decimal to `text`.
void appendNumber(std::string& text, int64_t value);

// The header of a table whose rows begin with the run's columns, then `names`.
template <class Columns>
std::string headerWith(const std::string& runColumnsHeader, const Columns& columns) {
  std::string header = runColumnsHeader;
  for (const auto& column : columns) header += "," + column.name;
  return header;
}

// The position of the column called `name` among `columns`; their count when none is.
template <class Columns>
size_t columnIndex(const Columns& columns, std::string_view name) {
  size_t index = 0;
  while (index < columns.size() && columns[index].name != name) ++index;
  return index;
}

}  // namespace hunters
