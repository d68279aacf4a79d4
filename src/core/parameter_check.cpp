/*
 * Checks a whole set of run parameters against their bounds and words those bounds for refusals.
 * firstOutOfBounds walks the named parameters in dialogue order, and each bound can read the
 * values of the parameters before it, so the first refusal found is the earliest answer to change.
 */
#include "core/parameter_check.h"

namespace hunters {

std::string boundsInWords(const RunParameter& parameter, const RunParameters& earlier,
                          WorldLimits limits) {
  const AcceptedRange bounds = parameter.bounds(earlier, limits);
  const std::string lowest = std::to_string(bounds.lowest);
  std::string words;
  // A lowest end of the int32_t minimum is spelled out with both ends; an open top reads "or
  // more", and equal ends read "only".
  if (bounds.lowest == parameter_bounds::LOWEST) {
    words = "a whole number from " + lowest + " to " + std::to_string(bounds.highest);
  } else if (bounds.highest == parameter_bounds::HIGHEST) {
    words = lowest + " or more";
  } else if (bounds.lowest == bounds.highest) {
    words = "only " + lowest;
  } else {
    words = lowest + " to " + std::to_string(bounds.highest);
  }
  // Bounds that earlier answers set are this world's, not the program's.
  return parameter.boundedBy[0] != nullptr ? words + " with this world" : words;
}

std::optional<ParameterRefusal> firstOutOfBounds(const RunParameters& parameters,
                                                 WorldLimits limits) {
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    const int32_t value = parameters.*parameter.field;
    const AcceptedRange range = parameter.bounds(parameters, limits);
    if (range.contains(value)) continue;
    return ParameterRefusal{&parameter, value, range, boundsInWords(parameter, parameters, limits)};
  }
  return std::nullopt;
}

}  // namespace hunters
