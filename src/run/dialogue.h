#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "run/run_parameters.h"

// Asks the sixteen run parameters on `out`, reading the answers from `in`, and
// repeats a prompt until its answer is an integer inside the prompt's bounds.
// Returns nothing when `in` ends (or fails for good) before the last answer.
std::optional<RunParameters> askRunParameters(std::istream& in, std::ostream& out);

// The answers a dialogue got before it ended.
struct DialogueAnswers {
  RunParameters parameters;
  // The parameter of the first prompt left unanswered because input ended;
  // null when all sixteen were answered.
  int32_t RunParameters::*unanswered = nullptr;
};

// The dialogue of askRunParameters, telling which answer is missing when `in`
// ends too early.
DialogueAnswers answerDialogue(std::istream& in, std::ostream& out);

// The values the dialogue accepts for one parameter, both ends included.
struct AcceptedRange {
  int32_t lowest;
  int32_t highest;
  bool contains(int32_t value) const { return value >= lowest && value <= highest; }
};

// The range the dialogue accepts for `field` once the parameters asked before
// it hold their values in `earlier` (the number of hunters depends on the world
// size, the food cells on both). Requires: `field` is a member of RunParameters.
AcceptedRange acceptedRange(int32_t RunParameters::*field, const RunParameters& earlier);
