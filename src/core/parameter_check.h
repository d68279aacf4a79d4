#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/parameter_table.h"
#include "core/run_parameters.h"

namespace hunters {

// The values `parameter` takes once the parameters before it hold their
// values in `earlier`, in a world no larger than `limits`, in words: "1 to 75",
// "0 or more", "1 to 450 with this world".
std::string boundsInWords(const RunParameter& parameter, const RunParameters& earlier,
                          WorldLimits limits);

// A value that its parameter does not take, and why.
struct ParameterRefusal {
  const RunParameter* parameter;
  int32_t value;
  // The values it takes, given the values of the parameters before it.
  AcceptedRange range;
  // That range in words, as boundsInWords says it.
  std::string accepted;
};

// The first of the fifteen named parameters, in the dialogue's order, whose
// value is out of its bounds, each bound set by the values before it; nothing
// when every value is in bounds. Every check of a whole set of parameters
// asks this, with the bounds of its own world (CONSOLE_WORLD or MODEL_WORLD),
// and words the refusal its own way.
std::optional<ParameterRefusal> firstOutOfBounds(const RunParameters& parameters,
                                                 WorldLimits limits);

}  // namespace hunters
