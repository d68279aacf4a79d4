/*
 * Turns an answers file into run parameters by feeding its text through the same dialogue reader
 * that prompts a user, with the prompts thrown away. readAnswersFile reads the file under a size
 * limit, then hands its text to readAnswersText, which runs the dialogue and refuses a file that
 * ends before every answer is given.
 */
#include "lab/answers_file.h"

#include <fstream>
#include <ostream>
#include <sstream>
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
  // Reports every character as written, so the dialogue's prompts never put the stream into a
  // failed state.
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

std::string nameOf(int32_t RunParameters::*field) {
  const char* name = parameterOf(field).name;
  return name != nullptr ? name : "the display delay (the last answer)";
}

}  // namespace

RunParameters readAnswersFile(const std::filesystem::path& file) {
  std::ifstream whole(file);
  if (!whole.is_open() || std::filesystem::is_directory(file)) {
    throw UsageError("cannot read answers file " + file.string());
  }
  // Read no more than an answers file can sensibly hold: a device that never
  // ends (/dev/zero) is refused, not read forever.
  std::string text(ANSWERS_FILE_LIMIT + 1, '\0');
  whole.read(text.data(), static_cast<std::streamsize>(text.size()));
  // gcount is how many bytes were read: a file of exactly the limit fits, and one byte more is
  // refused.
  text.resize(static_cast<size_t>(whole.gcount()));
  if (text.size() > ANSWERS_FILE_LIMIT) {
    throw UsageError("answers file " + file.string() + " is larger than " +
                     std::to_string(ANSWERS_FILE_LIMIT / 1024) +
                     " KiB; it holds sixteen answers, one a line");
  }
  return readAnswersText(text, file.string());
}

RunParameters readAnswersText(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  DiscardingBuffer nowhere;
  std::ostream prompts(&nowhere);
  const Answers answers = readAnswers(in, prompts);
  // unanswered names the field the dialogue had no line for; the display delay has no table name,
  // so nameOf describes it instead.
  if (answers.unanswered != nullptr) {
    throw UsageError("answers file " + name +
                     " has too few answers: " + nameOf(answers.unanswered) + " is missing");
  }
  return answers.parameters;
}

}  // namespace hunters
