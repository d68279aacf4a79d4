#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "core/run_parameters.h"
#include "output/diagnostics.h"

namespace hunters {

// Asks the sixteen run parameters on `out`, reading the answers from `in`, and
// repeats a prompt until its answer is an integer inside the prompt's bounds.
// Returns nothing when `in` ends (or fails for good) before the last answer.
// With `explainBounds`, a refusal also says which values the prompt takes.
std::optional<RunParameters> askRunParameters(std::istream& in, std::ostream& out,
                                              bool explainBounds = false);

// The dialogue to its end: when input ends before, ends the prompt's line on
// `out` and fails with a RunFailure that says so.
RunParameters askEveryRunParameter(std::istream& in, std::ostream& out, bool explainBounds = false);

// Keeps `parameters` in `file` as an answers file, the sixteen answers one a
// line, written whole or not at all. Returns the failure, for the caller to
// warn of and go on, when they could not be kept.
std::optional<RunFailure> saveAnswers(const RunParameters& parameters,
                                      const std::filesystem::path& file);

}  // namespace hunters
