#include "output/answers.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "core/parameter_check.h"
#include "core/parameter_table.h"

namespace hunters {

namespace {

// After a rejected answer at most this many characters of its line are dropped;
// the rest of a longer line answers the same prompt again.
constexpr std::streamsize DISCARD_LIMIT = 100;

// Asks one prompt until it gets an acceptable answer; nothing once input has ended.
std::optional<int32_t> ask(const RunParameter& parameter, const RunParameters& answered,
                           std::istream& in, std::ostream& out, bool explainBounds) {
  const AcceptedRange bounds = parameter.bounds(answered, CONSOLE_WORLD);
  for (;;) {
    out << parameter.prompt << std::flush;
    int32_t value = 0;
    if (in >> value) {
      if (bounds.contains(value)) return value;
    } else if (in.eof() || in.bad()) {
      return std::nullopt;
    }
    out << parameter.rejection;
    if (explainBounds) out << " (" << boundsInWords(parameter, answered, CONSOLE_WORLD) << ")";
    out << '\n' << std::flush;
    in.clear();
    in.ignore(DISCARD_LIMIT, '\n');
  }
}

}  // namespace

std::string answersText(const RunParameters& parameters, char separator) {
  std::string text;
  for (const RunParameter& parameter : PARAMETER_TABLE) {
    text += std::to_string(parameters.*parameter.field);
    text += separator;
  }
  return text;
}

Answers readAnswers(std::istream& in, std::ostream& prompts, bool explainBounds) {
  Answers answers;
  RunParameters& parameters = answers.parameters;
  for (const RunParameter& parameter : PARAMETER_TABLE) {
    const std::optional<int32_t> value = ask(parameter, parameters, in, prompts, explainBounds);
    if (!value) {
      answers.unanswered = parameter.field;
      return answers;
    }
    parameters.*parameter.field = *value;
    if (parameter.field == &RunParameters::worldHeight) {
      prompts << "Your world has " << parameters.squareCount() << " total grid squares.\n"
              << std::flush;
    }
  }
  return answers;
}

}  // namespace hunters
