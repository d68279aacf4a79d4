#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/parameter_table.h"
#include "core/run_parameters.h"
#include "output/diagnostics.h"

namespace hunters {

// The parameter called `name`; otherwise a UsageError that suggests a name
// when one is near (two edits away at most, or begun by `name`) and lists them
// all when none is.
const RunParameter& parameterNamed(std::string_view name);

// The fifteen names, in dialogue order, separated by spaces.
std::string parameterNames();

// `text` as a whole signed 32-bit decimal number; nothing if it is not one.
std::optional<int32_t> parseInteger(std::string_view text);

// Splits "name=value" into its parameter and value; a UsageError when the name is
// unknown or the value not an integer.
std::pair<const RunParameter*, int32_t> parseAssignment(std::string_view text);

// Checks every parameter against the dialogue's bounds (firstOutOfBounds):
// nothing when all hold, otherwise the refusal of the first that does not, as
// "hunters=500 is out of range (1 to 200, with width=20 height=10)".
std::optional<UsageError> checkParameters(const RunParameters& parameters);

}  // namespace hunters
