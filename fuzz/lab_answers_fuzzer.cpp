// Feeds arbitrary bytes to hunters-lab as the text of an answers file. The
// lab must either refuse it with a UsageError or return sixteen parameters
// that all lie inside their bounds; and the parameters it returns, written
// back one a line, must read as the same parameters. Anything else aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/parameter_table.h"
#include "core/run_parameters.h"
#include "lab/sweeps/answers_file.h"
#include "lab/sweeps/parameter_assignments.h"
#include "output/diagnostics.h"

namespace hunters {
namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "answers file: %s\n", what.c_str());
  std::abort();
}

void expectInsideBounds(const RunParameters& parameters) {
  if (const std::optional<UsageError> refusal = checkParameters(parameters)) {
    fail(std::string("accepted ") + refusal->what());
  }
  // checkParameters leaves out the display delay, which has no name: check
  // every one of the sixteen here.
  for (const RunParameter& parameter : PARAMETER_TABLE) {
    const int32_t value = parameters.*parameter.field;
    if (!parameter.bounds(parameters, CONSOLE_WORLD).contains(value)) {
      fail(std::string("accepted ") + parameter.prompt + std::to_string(value));
    }
  }
}

// The parameters as the plainest answers file holds them: one number a line.
std::string answersText(const RunParameters& parameters) {
  std::string text;
  for (const RunParameter& parameter : PARAMETER_TABLE) {
    text += std::to_string(parameters.*parameter.field) + '\n';
  }
  return text;
}

void expectSameWhenWrittenBack(const RunParameters& parameters) {
  const std::string text = answersText(parameters);
  RunParameters reread;
  try {
    reread = readAnswersText(text, "written back");
  } catch (const UsageError& error) {
    fail(std::string("refuses its own answers written back (") + error.what() + "):\n" + text);
  }
  for (const RunParameter& parameter : PARAMETER_TABLE) {
    if (reread.*parameter.field != parameters.*parameter.field) {
      fail("reads its own answers back differently:\n" + text);
    }
  }
}

}  // namespace
}  // namespace hunters

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The lab refuses a larger file before it reads a line of it.
  if (size > hunters::ANSWERS_FILE_LIMIT) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  hunters::RunParameters parameters;
  try {
    parameters = hunters::readAnswersText(text, "fuzzed");
  } catch (const hunters::UsageError&) {
    return 0;
  }
  hunters::expectInsideBounds(parameters);
  hunters::expectSameWhenWrittenBack(parameters);
  return 0;
}
