/*
 * Turns parameter names and name=value text into checked parameters. A name is looked up in
 * NAMED_PARAMETERS, and when none matches, the nearest name by edit distance is suggested. Values
 * are parsed as 32-bit whole numbers that may carry a leading plus. checkParameters tests each
 * field of a RunParameters against its accepted range and reports only the first one out of range,
 * in table order, together with the values its bound depends on.
 */
#include "lab/parameter_names.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <vector>

#include "lab/lab_error.h"
#include "run/dialogue.h"

using P = RunParameters;

namespace {

// Edits (insertions, deletions, substitutions) that turn `a` into `b`.
size_t editDistance(std::string_view a, std::string_view b) {
  // Only one row of the edit-distance table is kept: before row i is filled, row[j] is the
  // distance from the first i-1 characters of a to the first j of b, starting with j insertions
  // from an empty a.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's value at j-1, saved before it is overwritten; for example "heigth"
    // against "height" comes out at 2, two substitutions, since a swap of neighbours is not one
    // edit here.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      // The three candidates are a deletion (above + 1), an insertion (left + 1), and a match or
      // substitution (diagonal, plus 1 when the characters differ).
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The names of the parameters a dependent bound reads.
std::string boundContext(int32_t P::*field, const RunParameters& p) {
  // Appends each named parameter's current value, as in ", with width=20 height=30";
  // findParameter's result is dereferenced without a check, so each name listed must be in
  // NAMED_PARAMETERS.
  const auto with = [&](std::initializer_list<const char*> names) {
    std::string text = ", with";
    for (const char* name : names) {
      text += ' ';
      text += name;
      text += '=';
      text += std::to_string(p.*(findParameter(name)->field));
    }
    return text;
  };
  if (field == &P::hunterCount) return with({"width", "height"});
  if (field == &P::foodCellCount) return with({"width", "height", "hunters"});
  // Every other parameter gets no context appended.
  return "";
}

// A range from 1 up to INT32_MAX reads "1 or more", and a range from 0 to 10 reads "0 to 10"; a
// range starting at INT32_MIN with a finite top still prints both numbers.
std::string rangeText(AcceptedRange range) {
  constexpr int32_t HIGHEST = std::numeric_limits<int32_t>::max();
  constexpr int32_t LOWEST = std::numeric_limits<int32_t>::min();
  if (range.lowest == LOWEST && range.highest == HIGHEST) return "any whole number";
  if (range.highest == HIGHEST) return std::to_string(range.lowest) + " or more";
  return std::to_string(range.lowest) + " to " + std::to_string(range.highest);
}

}  // namespace

// A linear scan that needs an exact, case-sensitive match; nullptr when no name matches.
const NamedParameter* findParameter(std::string_view name) {
  for (const NamedParameter& parameter : NAMED_PARAMETERS) {
    if (name == parameter.name) return &parameter;
  }
  return nullptr;
}

const NamedParameter& parameterNamed(std::string_view name) {
  if (const NamedParameter* parameter = findParameter(name)) return *parameter;
  // Only a strictly smaller distance replaces the candidate, so ties keep the earlier entry. A
  // suggestion is always given, however far it is, and NAMED_PARAMETERS must not be empty.
  const NamedParameter* nearest = &NAMED_PARAMETERS[0];
  for (const NamedParameter& parameter : NAMED_PARAMETERS) {
    if (editDistance(name, parameter.name) < editDistance(name, nearest->name)) {
      nearest = &parameter;
    }
  }
  throw LabError("unknown parameter '" + std::string(name) + "'; did you mean '" + nearest->name +
                 "'?");
}

std::optional<int32_t> parseInteger(std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const char* begin = text.data();
  // std::from_chars takes no leading '+', so it is stepped over here; "+" alone then leaves begin
  // == end and is rejected below.
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Rejects overflow, trailing text such as "12a", leading spaces and empty text.
  if (error != std::errc() || stop != end || begin == end) return std::nullopt;
  return value;
}

std::pair<const NamedParameter*, int32_t> parseAssignment(std::string_view text) {
  // The split is at the first '=', so "hunters=5=6" names hunters and fails on the value "5=6".
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    throw LabError(quoted(text) + " is not name=value");
  }
  // An unknown name throws here, before the value is parsed.
  const NamedParameter& parameter = parameterNamed(text.substr(0, equals));
  const std::optional<int32_t> value = parseInteger(text.substr(equals + 1));
  if (!value) {
    throw LabError(std::string(parameter.name) + "=" + std::string(text.substr(equals + 1)) +
                   ": not a whole number from -2147483648 to 2147483647");
  }
  return {&parameter, *value};
}

// The whole struct is passed because a range may depend on other fields; the result is empty when
// all values are in range.
std::string checkParameters(const RunParameters& parameters) {
  for (const NamedParameter& parameter : NAMED_PARAMETERS) {
    const int32_t value = parameters.*parameter.field;
    const AcceptedRange range = acceptedRange(parameter.field, parameters);
    if (range.contains(value)) continue;
    // Yields, for example, "hunters=0 is out of range (1 or more)", with ", with ..." added for a
    // bound that reads other parameters.
    return std::string(parameter.name) + "=" + std::to_string(value) + " is out of range (" +
           rangeText(range) + boundContext(parameter.field, parameters) + ")";
  }
  return "";
}
