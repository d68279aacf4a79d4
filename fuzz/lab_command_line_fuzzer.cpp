// Feeds arbitrary bytes to hunters-lab's command line, one argument per piece
// between NUL or newline bytes. CLI11 may refuse them with a ParseError; what
// it accepts then goes through the lab's own readers of --set, --vary and
// --seed, which may refuse it with a CommandError. Nothing runs and no file is
// touched. Each reader's answer is checked against a plain reading of the
// same text: a value it accepts must be the number written, and a number
// written within range must be accepted. Any other exception aborts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lab/sweeps/parameter_assignments.h"
#include "lab/sweeps/sweep_plan.h"
#include "output/diagnostics.h"
#include "programs/hunters-lab/lab_command_line.h"
#include "programs/hunters-lab/lab_commands.h"

namespace hunters {
namespace {

[[noreturn]] void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: '%.*s'\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

void expect(bool holds, const char* what, std::string_view text) {
  if (!holds) fail(what, text);
}

// The arguments in `data`: the pieces between NUL and newline bytes.
std::vector<std::string> argumentsIn(std::string_view data) {
  std::vector<std::string> arguments;
  size_t begin = 0;
  for (size_t at = 0; at <= data.size(); ++at) {
    if (at == data.size() || data[at] == '\0' || data[at] == '\n') {
      arguments.emplace_back(data.substr(begin, at - begin));
      begin = at + 1;
    }
  }
  return arguments;
}

// `text` read as a person reads a decimal number: an optional sign when
// `withSign`, then digits only. Values too large for any field are held at a
// bound far beyond them, so that they still compare as out of range.
std::optional<int64_t> decimalValue(std::string_view text, bool withSign) {
  constexpr int64_t BEYOND = int64_t{1} << 40;
  int64_t sign = 1;
  if (withSign && !text.empty() && (text[0] == '+' || text[0] == '-')) {
    sign = text[0] == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(value * 10 + (c - '0'), BEYOND);
  }
  return sign * value;
}

bool fitsInt32(std::optional<int64_t> value) {
  return value && *value >= std::numeric_limits<int32_t>::min() &&
         *value <= std::numeric_limits<int32_t>::max();
}

void checkAssignment(const std::string& text) {
  const size_t equals = text.find('=');
  const std::string_view name = std::string_view(text).substr(0, equals);
  const std::optional<int64_t> written =
      equals == std::string::npos ? std::nullopt
                                  : decimalValue(std::string_view(text).substr(equals + 1), true);
  const bool valid = findParameter(name) != nullptr && fitsInt32(written);
  try {
    const auto [parameter, value] = parseAssignment(text);
    expect(valid, "--set accepted what is not name=number", text);
    expect(name == parameter->name, "--set set another parameter than the one named", text);
    expect(value == *written, "--set read another value than the one written", text);
  } catch (const CommandError&) {
    expect(!valid, "--set refused a good name=number", text);
  }
}

// The values "a,b,c" as they are written; nothing if one is not a number.
std::optional<std::vector<int64_t>> writtenList(std::string_view text) {
  std::vector<int64_t> values;
  for (size_t begin = 0;;) {
    const size_t comma = text.find(',', begin);
    const std::optional<int64_t> value = decimalValue(text.substr(begin, comma - begin), true);
    if (!fitsInt32(value)) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string_view::npos) return values;
    begin = comma + 1;
  }
}

// The range "start:stop:step", or "start:stop" with a step of 1, as it is
// written; nothing if it is not one, or if it is empty or backwards.
struct WrittenRange {
  int64_t start;
  int64_t stop;
  int64_t step;
  int64_t count() const { return (stop - start) / step + 1; }
};
std::optional<WrittenRange> writtenRange(std::string_view text) {
  const size_t first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = text.find(':', first + 1);
  if (second != std::string_view::npos && text.find(':', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<int64_t> start = decimalValue(text.substr(0, first), true);
  const std::optional<int64_t> stop =
      decimalValue(text.substr(first + 1, second - first - 1), true);
  const std::optional<int64_t> step = second == std::string_view::npos
                                          ? std::optional<int64_t>(1)
                                          : decimalValue(text.substr(second + 1), true);
  if (!fitsInt32(start) || !fitsInt32(stop) || !fitsInt32(step) || *step == 0) return std::nullopt;
  if (*step > 0 ? *start > *stop : *start < *stop) return std::nullopt;
  return WrittenRange{*start, *stop, *step};
}

void checkRange(std::string_view text, const std::vector<int32_t>& values) {
  const std::optional<WrittenRange> range = writtenRange(text);
  expect(range.has_value(), "--vary accepted what is not a range start:stop[:step]", text);
  expect(static_cast<int64_t>(values.size()) == range->count(),
         "--vary's range holds another number of values than it spans", text);
  for (size_t i = 0; i < values.size(); ++i) {
    expect(values[i] == range->start + static_cast<int64_t>(i) * range->step,
           "--vary's range strays from its steps", text);
  }
}

// Short lists and ranges are never too long for a sweep, so they must be
// accepted; longer ranges may be refused for their length.
constexpr int64_t SHORT_LIST = 1000;

void checkValueList(const std::string& text) {
  const bool range = text.find(':') != std::string::npos;
  const std::optional<std::vector<int64_t>> listed = range ? std::nullopt : writtenList(text);
  const std::optional<WrittenRange> spanned = range ? writtenRange(text) : std::nullopt;
  try {
    const std::vector<int32_t> values = parseValueList(text);
    if (range) {
      checkRange(text, values);
    } else {
      expect(listed.has_value(), "--vary accepted what is not a list of numbers", text);
      expect(std::equal(values.begin(), values.end(), listed->begin(), listed->end()),
             "--vary read other values than the ones written", text);
    }
  } catch (const CommandError&) {
    expect(!listed, "--vary refused a good list of numbers", text);
    expect(!spanned || spanned->count() > SHORT_LIST, "--vary refused a short good range", text);
  }
}

void checkVariation(const std::string& text) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos) return;
  const std::string name = text.substr(0, equals);
  try {
    expect(parameterNamed(name).name == name, "a parameter answered to another name", text);
  } catch (const CommandError&) {
    expect(findParameter(name) == nullptr, "a parameter's own name was refused", text);
  }
  checkValueList(text.substr(equals + 1));
}

void checkSeed(const std::optional<std::string>& text) {
  if (!text) return;
  const std::optional<int64_t> written = decimalValue(*text, false);
  const bool valid = written && *written <= std::numeric_limits<uint32_t>::max();
  try {
    const uint32_t seed = seedOption(*text);
    expect(valid, "--seed accepted what is not a number from 0 to 4294967295", *text);
    expect(seed == *written, "--seed read another value than the one written", *text);
  } catch (const CommandError&) {
    expect(!valid, "--seed refused a good number", *text);
  }
}

void checkParsed(const LabCommandLine& line, std::string_view input) {
  const int given = static_cast<int>(static_cast<bool>(*line.runCommand)) +
                    static_cast<bool>(*line.sweepCommand) + static_cast<bool>(*line.mergeCommand) +
                    static_cast<bool>(*line.plotCommand);
  expect(given == 1, "the command line was read with other than one subcommand", input);
  if (*line.runCommand) {
    for (const std::string& set : line.run.parameters.sets) checkAssignment(set);
    checkSeed(line.run.seed);
  }
  if (*line.sweepCommand) {
    for (const std::string& set : line.sweep.parameters.sets) checkAssignment(set);
    for (const std::string& vary : line.sweep.vary) checkVariation(vary);
    checkSeed(line.sweep.seed);
  }
  if (*line.mergeCommand) {
    expect(!line.merge.parts.empty(), "merge was read without its parts", input);
  }
}

}  // namespace
}  // namespace hunters

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments = hunters::argumentsIn(input);
  // CLI11 takes the arguments last first.
  std::reverse(arguments.begin(), arguments.end());
  hunters::LabCommandLine line("hunters-lab", "fuzzed");
  try {
    line.app.parse(arguments);
  } catch (const CLI::ParseError&) {
    return 0;
  }
  hunters::checkParsed(line, input);
  return 0;
}
