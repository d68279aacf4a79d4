#include "programs/hunters/dialogue.h"

#include <ostream>

#include "os/files.h"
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

bool saveAnswers(const RunParameters& parameters, const std::filesystem::path& file,
                 Diagnostics& diagnostics) {
  ReplacementFile saved(file);
  saved.stream() << answersText(parameters, '\n');
  if (saved.commit()) return true;
  diagnostics.warning("could not save the answers to " + file.string() + ": " +
                      saved.error().message());
  return false;
}

}  // namespace hunters
