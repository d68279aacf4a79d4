#include "lab/answers_file.h"

#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "lab/parameter_assignments.h"
#include "model/parameter_table.h"
#include "output/answers.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

// Takes the prompts and keeps nothing.
class DiscardingBuffer final : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

std::string nameOf(int32_t RunParameters::*field) {
  const char* name = parameterOf(field).name;
  return name != nullptr ? name : "the display delay (the last answer)";
}

}  // namespace

RunParameters readAnswersFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in.is_open() || std::filesystem::is_directory(file)) {
    throw UsageError("cannot read answers file " + file.string());
  }
  DiscardingBuffer nowhere;
  std::ostream prompts(&nowhere);
  const Answers answers = readAnswers(in, prompts);
  if (answers.unanswered != nullptr) {
    throw UsageError("answers file " + file.string() +
                     " has too few answers: " + nameOf(answers.unanswered) + " is missing");
  }
  return answers.parameters;
}

}  // namespace hunters
