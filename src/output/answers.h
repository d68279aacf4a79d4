#pragma once

#include <cstdint>
#include <iosfwd>

#include "model/run_parameters.h"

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
Answers readAnswers(std::istream& in, std::ostream& prompts);

}  // namespace hunters
