#include "lab/answers_file.h"

#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "lab/lab_error.h"
#include "lab/parameter_names.h"
#include "run/dialogue.h"

namespace {

// Takes the prompts and keeps nothing.
class DiscardingBuffer final : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

std::string nameOf(int32_t RunParameters::*field) {
  for (const NamedParameter& parameter : NAMED_PARAMETERS) {
    if (parameter.field == field) return parameter.name;
  }
  return "the display delay (the last answer)";
}

}  // namespace

RunParameters readAnswersFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in.is_open() || std::filesystem::is_directory(file)) {
    throw LabError("cannot read answers file " + file.string());
  }
  DiscardingBuffer nowhere;
  std::ostream prompts(&nowhere);
  const DialogueAnswers answers = answerDialogue(in, prompts);
  if (answers.unanswered != nullptr) {
    throw LabError("answers file " + file.string() +
                   " has too few answers: " + nameOf(answers.unanswered) + " is missing");
  }
  return answers.parameters;
}
