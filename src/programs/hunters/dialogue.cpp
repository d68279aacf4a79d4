/*
 * Turns the answers dialogue into run parameters. readAnswers does the asking, askRunParameters
 * keeps only a complete set, askEveryRunParameter turns an incomplete one into a RunFailure, and
 * saveAnswers writes the same answers as an answers file.
 */
#include "programs/hunters/dialogue.h"

#include <ostream>

#include "os/files.h"
#include "output/answers.h"

namespace hunters {

std::optional<RunParameters> askRunParameters(std::istream& in, std::ostream& out,
                                              bool explainBounds) {
  const Answers answers = readAnswers(in, out, explainBounds);
  // A non-null unanswered marks the prompt that input ended on, so the answers gathered before it
  // are discarded.
  if (answers.unanswered != nullptr) return std::nullopt;
  return answers.parameters;
}

RunParameters askEveryRunParameter(std::istream& in, std::ostream& out, bool explainBounds) {
  const std::optional<RunParameters> parameters = askRunParameters(in, out, explainBounds);
  if (parameters) return *parameters;
  out << '\n' << std::flush;  // end the unanswered prompt's line
  throw RunFailure("input ended before all run parameters were entered");
}

std::optional<RunFailure> saveAnswers(const RunParameters& parameters,
                                      const std::filesystem::path& file) {
  // The text reaches `file` only if commit succeeds; otherwise the file's error supplies the
  // reason in the message.
  ReplacementFile saved(file);
  saved.stream() << answersText(parameters, '\n');
  if (saved.commit()) return std::nullopt;
  return RunFailure("could not save the answers to " + file.string() + ": " +
                    saved.error().message());
}

}  // namespace hunters
