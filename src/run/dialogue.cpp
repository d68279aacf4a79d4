/*
 * Asks the console user for each run parameter in a fixed order and checks every answer against a
 * range, which for some prompts depends on earlier answers. The prompt table pairs each question
 * with its rejection message, the parameter it fills and a function giving its accepted range.
 * answerDialogue walks the table, filling a RunParameters, and stops at the first prompt left
 * unanswered when input ends. acceptedRange reuses the same table, so other callers check a value
 * against the bounds the dialogue would apply.
 */
#include "run/dialogue.h"

#include <array>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

namespace {

constexpr int32_t LOWEST = std::numeric_limits<int32_t>::min();
constexpr int32_t HIGHEST = std::numeric_limits<int32_t>::max();

// After a rejected answer at most this many characters of its line are dropped;
// the rest of a longer line answers the same prompt again.
constexpr std::streamsize DISCARD_LIMIT = 100;

using Bounds = AcceptedRange;

// One prompt of the dialogue. Bounds may depend on the answers already given.
struct Prompt {
  std::string text;
  const char* rejection;
  // The parameter this prompt fills, and the key acceptedRange finds prompts by.
  int32_t RunParameters::*field;
  // Given the answers so far, so a prompt's bounds can use only fields asked before it.
  Bounds (*bounds)(const RunParameters&);
};

constexpr const char* INVALID_DIMENSION = "Invalid dimension.";
constexpr const char* INVALID_NUMBER = "Invalid number.";

Bounds zeroOrMore(const RunParameters&) { return {0, HIGHEST}; }
Bounds oneOrMore(const RunParameters&) { return {1, HIGHEST}; }
Bounds anyValue(const RunParameters&) { return {LOWEST, HIGHEST}; }

const std::array<Prompt, 16>& prompts() {
  using P = RunParameters;
  // Built once on first use. The order matters: the hunter count needs both dimensions, and the
  // food cells need the hunter count.
  static const std::array<Prompt, 16> table{{
      {"Enter x dimension of world (min 1, max " + std::to_string(MAX_WORLD_WIDTH) + "): ",
       INVALID_DIMENSION, &P::worldWidth,
       [](const P&) {
         return Bounds{1, MAX_WORLD_WIDTH};
       }},
      {"Enter y dimension of world (min 1, max " + std::to_string(MAX_WORLD_HEIGHT) + "): ",
       INVALID_DIMENSION, &P::worldHeight,
       [](const P&) {
         return Bounds{1, MAX_WORLD_HEIGHT};
       }},
      {"Enter the number of hunters you want: ", INVALID_NUMBER, &P::hunterCount,
       [](const P& p) {
         // At most as many hunters as squareCount gives from the dimensions already answered.
         return Bounds{1, p.squareCount()};
       }},
      {"Enter the number of food cells to place each generation: ", INVALID_NUMBER,
       &P::foodCellCount,
       [](const P& p) {
         // Food cells take the squares hunters leave: with 12 squares and 5 hunters, 0 to 7.
         return Bounds{0, p.squareCount() - p.hunterCount};
       }},
      {"Enter the value of each food cell: ", INVALID_NUMBER, &P::foodValue, zeroOrMore},
      {"Enter amount of food each hunter starts with: ", INVALID_NUMBER, &P::startFood, zeroOrMore},
      {"Enter amount of food hunters consume each round: ", INVALID_NUMBER, &P::consumption,
       zeroOrMore},
      {"Enter the material cost of attacking (in food): ", INVALID_NUMBER, &P::attackCost,
       zeroOrMore},
      {"Enter the utility offset of attacking: ", INVALID_NUMBER, &P::attackOffset, anyValue},
      {"Enter the utility offset of sharing: ", INVALID_NUMBER, &P::shareOffset, anyValue},
      {"Enter the utility offset of hoarding: ", INVALID_NUMBER, &P::hoardOffset, anyValue},
      {"Enter the vision range of hunters (min 1): ", INVALID_NUMBER, &P::visionRange, oneOrMore},
      {"Enter the maximum power an agent can have (min 0): ", INVALID_NUMBER, &P::maxPower,
       zeroOrMore},
      {"Enter the number of generations to run (min 1): ", INVALID_NUMBER, &P::generationCount,
       oneOrMore},
      {"Enter the number of rounds in each generation (min 1): ", INVALID_NUMBER, &P::roundCount,
       oneOrMore},
      {"Enter sleep delay (in milliseconds, min 0): ", INVALID_NUMBER, &P::sleepDelay, zeroOrMore},
  }};
  return table;
}

// Asks one prompt until it gets an acceptable answer; nothing once input has ended.
std::optional<int32_t> ask(const Prompt& prompt, const RunParameters& answered, std::istream& in,
                           std::ostream& out) {
  // Bounds are computed once, before the first attempt.
  const Bounds bounds = prompt.bounds(answered);
  for (;;) {
    out << prompt.text << std::flush;
    int32_t value = 0;
    // in >> value fails on non-numbers and on numbers outside int32_t; a number read but out of
    // bounds is rejected too.
    if (in >> value) {
      if (bounds.contains(value)) return value;
    } else if (in.eof() || in.bad()) {
      return std::nullopt;
    }
    out << prompt.rejection << '\n' << std::flush;
    // The fail state must be cleared first, since ignore does nothing on a failed stream; then up
    // to DISCARD_LIMIT characters are dropped, through the next newline.
    in.clear();
    in.ignore(DISCARD_LIMIT, '\n');
  }
}

}  // namespace

DialogueAnswers answerDialogue(std::istream& in, std::ostream& out) {
  DialogueAnswers answers;
  RunParameters& parameters = answers.parameters;
  for (const Prompt& prompt : prompts()) {
    const std::optional<int32_t> value = ask(prompt, parameters, in, out);
    if (!value) {
      // Records which prompt went unanswered; that parameter and those after it keep their
      // defaults.
      answers.unanswered = prompt.field;
      return answers;
    }
    parameters.*prompt.field = *value;
    // The square count is shown once both dimensions are in.
    if (prompt.field == &RunParameters::worldHeight) {
      out << "Your world has " << parameters.squareCount() << " total grid squares.\n"
          << std::flush;
    }
  }
  return answers;
}

std::optional<RunParameters> askRunParameters(std::istream& in, std::ostream& out) {
  DialogueAnswers answers = answerDialogue(in, out);
  // An unanswered prompt yields nothing rather than partial parameters.
  if (answers.unanswered != nullptr) return std::nullopt;
  return answers.parameters;
}

AcceptedRange acceptedRange(int32_t RunParameters::*field, const RunParameters& earlier) {
  for (const Prompt& prompt : prompts()) {
    if (prompt.field == field) return prompt.bounds(earlier);
  }
  // A field with no prompt accepts every int32_t.
  return {LOWEST, HIGHEST};
}
