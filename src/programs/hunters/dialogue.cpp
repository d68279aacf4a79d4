#include "programs/hunters/dialogue.h"

#include <ostream>

#include "output/answers.h"

namespace hunters {

std::optional<RunParameters> askRunParameters(std::istream& in, std::ostream& out,
                                              bool explainBounds) {
  const Answers answers = readAnswers(in, out, explainBounds);
  if (answers.unanswered != nullptr) return std::nullopt;
  return answers.parameters;
}

std::optional<RunParameters> askOrExplain(std::istream& in, std::ostream& out,
                                          Diagnostics& diagnostics, bool explainBounds) {
  std::optional<RunParameters> parameters = askRunParameters(in, out, explainBounds);
  if (!parameters) {
    out << '\n' << std::flush;  // end the unanswered prompt's line
    diagnostics.error("input ended before all run parameters were entered");
  }
  return parameters;
}

}  // namespace hunters
