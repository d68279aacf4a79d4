#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/parameter_check.h"
#include "core/parameter_table.h"
#include "core/run_parameters.h"

namespace hunters {

// The sixteen answers as hunters reads them, from a person or from a file.
struct Answers {
  RunParameters parameters;
  // The parameter of the first prompt left unanswered because input ended;
  // null when all sixteen were answered.
  int32_t RunParameters::*unanswered = nullptr;
};

// Asks each parameter in turn on `prompts`, reading its answer from `in`, and
// repeats a prompt until its answer is a whole number inside the prompt's
// bounds. Stops at the first prompt that input ends (or fails for good) before.
// With `explainBounds` (a person at a terminal), a refusal also says which
// values that prompt takes now: "Invalid number. (1 to 450 with this world)".
Answers readAnswers(std::istream& in, std::ostream& prompts, bool explainBounds = false);

// The sixteen answers that give `parameters`, in the dialogue's order, each
// followed by `separator`: an answers file with '\n'.
std::string answersText(const RunParameters& parameters, char separator);

}  // namespace hunters
