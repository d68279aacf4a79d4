/*
 * Turns name=value text into a parameter and a 32-bit integer, with errors that suggest a near
 * name. It also words the first bounds refusal for a whole parameter set. parseAssignment relies
 * on parameterNamed and parseInteger. checkParameters asks firstOutOfBounds under MODEL_WORLD,
 * then uses rangeText and boundContext to say why the value was refused.
 */
#include "lab/sweeps/parameter_assignments.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <vector>

#include "core/parameter_check.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

// Edits (insertions, deletions, substitutions) that turn `a` into `b`.
size_t editDistance(std::string_view a, std::string_view b) {
  // Keeps a single row of the edit table: row[j] is the distance from the first i letters of a to
  // the first j of b. `diagonal` holds the previous row's row[j-1] before it is overwritten. For
  // example, "widht" to "width" gives 2.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The values of the parameters that the bounds of `parameter` read.
std::string boundContext(const RunParameter& parameter, const RunParameters& p) {
  std::string text;
  // `boundedBy` ends at its first null entry. The text comes out as ", with a=1 b=2", which is
  // appended inside the parenthesis of the range message.
  for (const char* name : parameter.boundedBy) {
    if (name == nullptr) break;
    text += text.empty() ? ", with " : " ";
    text += name;
    text += '=';
    text += std::to_string(p.*(findParameter(name)->field));
  }
  return text;
}

std::string rangeText(AcceptedRange range) {
  using parameter_bounds::HIGHEST;
  using parameter_bounds::LOWEST;
  // LOWEST and HIGHEST mean no limit on that side. A range with no lower limit but an upper one
  // gets no wording of its own and shows LOWEST as a number.
  if (range.lowest == LOWEST && range.highest == HIGHEST) return "any whole number";
  if (range.highest == HIGHEST) return std::to_string(range.lowest) + " or more";
  return std::to_string(range.lowest) + " to " + std::to_string(range.highest);
}

}  // namespace

const RunParameter& parameterNamed(std::string_view name) {
  if (const RunParameter* parameter = findParameter(name)) return *parameter;
  if (name == "delay") {
    throw UsageError("the lab draws no maps: delay does not apply");
  }
  // A name is suggested only when it is near: a slip of a letter or two, or
  // the start of the name.
  constexpr size_t NEAR = 2;
  const RunParameter* nearest = nullptr;
  // Starting one above NEAR, only candidates within two edits can ever become the nearest.
  size_t distance = NEAR + 1;
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    const std::string_view candidate = parameter.name;
    // A prefix counts as zero edits, so the earliest name starting with the text wins. Because the
    // test is strict, the earliest candidate also wins on ties. An empty name is never taken as a
    // prefix.
    const size_t edits =
        !name.empty() && candidate.starts_with(name) ? 0 : editDistance(name, candidate);
    if (edits < distance) {
      nearest = &parameter;
      distance = edits;
    }
  }
  const std::string unknown = "unknown parameter '" + std::string(name) + "'";
  if (nearest == nullptr) throw UsageError(unknown + "; the parameters are " + parameterNames());
  throw UsageError(unknown + "; did you mean '" + nearest->name + "'?");
}

std::string parameterNames() {
  std::string names;
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    if (!names.empty()) names += ' ';
    names += parameter.name;
  }
  return names;
}

std::optional<int32_t> parseInteger(std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const char* begin = text.data();
  // from_chars takes no plus sign; skipped here, it must not hide a minus ("+-5").
  if (begin != end && *begin == '+') {
    ++begin;
    if (begin != end && *begin == '-') return std::nullopt;
  }
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Checking `stop` refuses trailing text such as "5x". A value past the int32 range sets `error`.
  if (error != std::errc() || stop != end || begin == end) return std::nullopt;
  return value;
}

std::pair<const RunParameter*, int32_t> parseAssignment(std::string_view text) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    throw UsageError(singleQuoted(text) + " is not name=value");
  }
  const RunParameter& parameter = parameterNamed(text.substr(0, equals));
  const std::optional<int32_t> value = parseInteger(text.substr(equals + 1));
  if (!value) {
    throw UsageError(std::string(parameter.name) + "=" + std::string(text.substr(equals + 1)) +
                     ": not a whole number from -2147483648 to 2147483647");
  }
  return {&parameter, *value};
}

std::optional<UsageError> checkParameters(const RunParameters& parameters) {
  // Returns the error rather than throwing it, so the caller chooses when to report it.
  const std::optional<ParameterRefusal> refusal = firstOutOfBounds(parameters, MODEL_WORLD);
  if (!refusal) return std::nullopt;
  const RunParameter& parameter = *refusal->parameter;
  return UsageError(std::string(parameter.name) + "=" + std::to_string(refusal->value) +
                    " is out of range (" + rangeText(refusal->range) +
                    boundContext(parameter, parameters) + ")");
}

}  // namespace hunters
