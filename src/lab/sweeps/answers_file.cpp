#include "lab/sweeps/answers_file.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "core/parameter_table.h"
#include "lab/sweeps/parameter_assignments.h"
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

// A line that names a parameter ("width = 30") would be read as a refused
// answer and shift every answer after it: it is a mistake, said as such.
void refuseNamedLines(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  int lineNumber = 0;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    if (line.find('=') == std::string::npos) continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    throw UsageError("answers file " + name + " line " + std::to_string(lineNumber) + ", " +
                     singleQuoted(line) +
                     ": an answers file holds bare numbers, as hunters reads them; use --config "
                     "for named parameters");
  }
}

int countLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) +
         (text.empty() || text.back() == '\n' ? 0 : 1);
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
  text.resize(static_cast<size_t>(whole.gcount()));
  if (text.size() > ANSWERS_FILE_LIMIT) {
    throw UsageError("answers file " + file.string() + " is larger than " +
                     std::to_string(ANSWERS_FILE_LIMIT / 1024) +
                     " KiB; it holds sixteen answers, one a line");
  }
  return readAnswersText(text, file.string());
}

RunParameters readAnswersText(const std::string& text, const std::string& name) {
  refuseNamedLines(text, name);
  std::istringstream in(text);
  DiscardingBuffer nowhere;
  std::ostream prompts(&nowhere);
  const Answers answers = readAnswers(in, prompts);
  if (answers.unanswered != nullptr) {
    // Which answer was wanted where the file ended, and which values it takes.
    const RunParameter& wanted = parameterOf(answers.unanswered);
    throw UsageError("answers file " + name + " has too few answers: it ends at line " +
                     std::to_string(countLines(text)) + " where " + nameOf(answers.unanswered) +
                     " is missing (" + boundsInWords(wanted, answers.parameters, CONSOLE_WORLD) +
                     ")");
  }
  return answers.parameters;
}

}  // namespace hunters
