/*
 * Checks and writes the fields of the lab's CSV tables. holdsValueOf decides, per ColumnType,
 * whether a field is written the way the tables write that type. It relies on wholeNumber, a share
 * check and lookups of census class and strategy names. fieldsOf splits a row at its commas, and
 * appendNumber writes integers with to_chars, which ignores the locale.
 */
#include "lab/tables/table_columns.h"

#include <charconv>
#include <cmath>

#include "model/census.h"

namespace hunters {

namespace {

bool isShare(std::string_view text) {
  if (text.empty()) return true;
  // Requiring a leading digit refuses signs, spaces, ".5", "inf" and "nan". Since no minus sign
  // can pass, only the upper bound is left to check.
  if (text.front() < '0' || text.front() > '9') return false;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
         value <= 1.0;
}

bool isCensusClass(std::string_view text) {
  for (const CensusClassFields& census : CENSUS_CLASSES) {
    if (text == census.name()) return true;
  }
  return false;
}

bool isStrategyName(std::string_view text) {
  for (const StrategyRow& row : STRATEGIES) {
    if (text == row.name) return true;
  }
  return false;
}

}  // namespace

std::optional<int64_t> wholeNumber(std::string_view field, bool signedAllowed) {
  // The minus sign is skipped only for the digit check; from_chars then parses the whole field. So
  // "-5" gives -5, while "--5", "+5" and " 5" are refused.
  const bool negative = signedAllowed && field.starts_with('-');
  const std::string_view digits = field.substr(negative ? 1 : 0);
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // Values past the int64 range and trailing text such as "12a" are refused.
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

bool holdsValueOf(ColumnType type, std::string_view field) {
  switch (type) {
    case ColumnType::Count:
      return wholeNumber(field).has_value();
    case ColumnType::Integer:
      return wholeNumber(field, true).has_value();
    case ColumnType::OptionalCount:
      // A negative value is refused here, because signedAllowed stays false.
      return field.empty() || wholeNumber(field);
    case ColumnType::Flag:
      return field == "0" || field == "1";
    case ColumnType::Share:
      return isShare(field);
    case ColumnType::Strategy:
      return field.empty() || isCensusClass(field);
    case ColumnType::HunterStrategy:
      return isStrategyName(field);
  }
  // Reached only for a value outside the enum.
  return false;
}

std::vector<std::string_view> fieldsOf(std::string_view row) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t comma = row.find(',', start);
    // When no comma is left, comma - start is larger than the rest, so substr takes it all. An
    // empty row gives one empty field, and "a,," gives three.
    fields.push_back(row.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

void appendNumber(std::string& text, int64_t value) {
  // The most negative int64 is 20 characters with its sign, so 24 always give to_chars room.
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, end);
}

}  // namespace hunters
