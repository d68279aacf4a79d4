#pragma once

#include <iosfwd>
#include <optional>

#include "run/run_parameters.h"

// Asks the sixteen run parameters on `out`, reading the answers from `in`, and
// repeats a prompt until its answer is an integer inside the prompt's bounds.
// Returns nothing when `in` ends (or fails for good) before the last answer.
std::optional<RunParameters> askRunParameters(std::istream& in, std::ostream& out);
