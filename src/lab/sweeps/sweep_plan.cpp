/*
 * Turns --vary options into value lists and maps each run number of a sweep to its parameters,
 * repetition and seed. parseValueList reads either a colon range or a comma list; parseVariations
 * pairs each list with its parameter. SweepPlan counts the runs when built, decodes a combination
 * index as a mixed-radix number with the last variation fastest, and runAt adds the repetition and
 * a mixed seed. check tests every combination against the bounds, and isRunOf compares a table's
 * run block with the text the plan would write for that run.
 */
#include "lab/sweeps/sweep_plan.h"

#include <limits>

#include "lab/sweeps/seed_mixing.h"
#include "output/census_rows.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

// More values than any sweep could run: a range this long is a typing slip.
constexpr size_t MAX_LIST_VALUES = size_t{1} << 24;

// start:stop:step, or start:stop with a step of 1.
std::vector<int32_t> parseRange(std::string_view text, size_t firstColon, size_t secondColon) {
  // Without a second colon, secondColon is npos and the stop substring simply runs to the end of
  // the text.
  const bool stepped = secondColon != std::string_view::npos;
  const auto start = parseInteger(text.substr(0, firstColon));
  const auto stop = parseInteger(text.substr(firstColon + 1, secondColon - firstColon - 1));
  const auto step = stepped ? parseInteger(text.substr(secondColon + 1)) : std::optional(1);
  if (!start || !stop || !step) {
    throw UsageError(singleQuoted(text) + " is not start:stop:step with whole numbers");
  }
  if (*step == 0) throw UsageError(singleQuoted(text) + " has a step of 0");
  if ((*step > 0 && *start > *stop) || (*step < 0 && *start < *stop)) {
    throw UsageError(singleQuoted(text) + " is an empty or backwards range");
  }
  // The step count is taken in 64 bits: 0:100:10 gives 10 steps, so 11 values; 2^24 steps or more
  // is refused before anything is allocated.
  if ((int64_t{*stop} - *start) / *step >= static_cast<int64_t>(MAX_LIST_VALUES)) {
    throw UsageError(singleQuoted(text) + " has too many values");
  }
  std::vector<int32_t> values;
  // The value is 64-bit, so stepping past the int32 limit ends the loop instead of overflowing:
  // 1:10:4 gives 1, 5, 9 and stops at 13.
  for (int64_t value = *start; *step > 0 ? value <= *stop : value >= *stop; value += *step) {
    values.push_back(static_cast<int32_t>(value));
  }
  return values;
}

}  // namespace

std::vector<Variation> parseVariations(const std::vector<std::string>& options) {
  std::vector<Variation> variations;
  for (const std::string& option : options) {
    const size_t equals = option.find('=');
    if (equals == std::string::npos) throw UsageError("--vary " + option + ": not name=LIST");
    // parameterNamed throws a UsageError for an unknown name, so a failed lookup never reaches the
    // duplicate check.
    const RunParameter& parameter = parameterNamed(option.substr(0, equals));
    for (const Variation& earlier : variations) {
      if (earlier.parameter == &parameter) {
        throw UsageError(std::string(parameter.name) + " is varied twice");
      }
    }
    // A list error is rethrown with the option in front, as "--vary hunters=x: 'x' is not a list
    // of whole numbers a,b,c".
    try {
      variations.push_back({&parameter, parseValueList(option.substr(equals + 1))});
    } catch (const UsageError& error) {
      throw UsageError("--vary " + option + ": " + error.what());
    }
  }
  return variations;
}

std::vector<int32_t> parseValueList(std::string_view text) {
  const size_t firstColon = text.find(':');
  if (firstColon != std::string_view::npos) {
    const size_t secondColon = text.find(':', firstColon + 1);
    // A third colon anywhere is refused, so "1:2:3:4" never reaches parseRange.
    if (secondColon != std::string_view::npos && text.find(':', secondColon + 1) != text.npos) {
      throw UsageError(singleQuoted(text) + " is not start:stop:step");
    }
    return parseRange(text, firstColon, secondColon);
  }
  std::vector<int32_t> values;
  size_t begin = 0;
  for (;;) {
    const size_t comma = text.find(',', begin);
    // On the last piece comma is npos, and the huge length makes substr take the rest of the text.
    // Every piece between commas must parse as an integer.
    const std::string_view piece = text.substr(begin, comma - begin);
    const std::optional<int32_t> value = parseInteger(piece);
    if (!value) {
      throw UsageError(singleQuoted(text) + " is not a list of whole numbers a,b,c");
    }
    values.push_back(*value);
    if (comma == std::string_view::npos) return values;
    begin = comma + 1;
  }
}

SweepPlan::SweepPlan(RunParameters base, std::vector<Variation> variations, int32_t repeat,
                     uint32_t seed)
    : base_(base), variations_(std::move(variations)), repeat_(repeat), seed_(seed) {
  // The count starts at repeat and is multiplied by each list size; once it passes MAX_RUNS it
  // stops growing, so the 64-bit product cannot overflow. For repeat 3 and lists of 4 and 5 values
  // this gives 60 runs.
  uint64_t count = static_cast<uint64_t>(repeat_);
  for (const Variation& variation : variations_) {
    count = count > MAX_RUNS ? count : count * variation.values.size();
  }
  if (count > MAX_RUNS) {
    throw UsageError("the sweep has more than " + std::to_string(MAX_RUNS) +
                     " runs, the most one sweep may have: split it into several");
  }
  runCount_ = static_cast<uint32_t>(count);
}

// The variations are read from last to first, each taking index mod its size: with sizes 4 and 5,
// index 13 gives the last variation values[3] and the first variation values[2].
RunParameters SweepPlan::combination(uint32_t index) const {
  RunParameters parameters = base_;
  for (auto variation = variations_.rbegin(); variation != variations_.rend(); ++variation) {
    const auto size = static_cast<uint32_t>(variation->values.size());
    // The variation's parameter holds a pointer to a RunParameters member, so the chosen value
    // goes straight into that field.
    parameters.*variation->parameter->field = variation->values[index % size];
    index /= size;
  }
  return parameters;
}

PlannedRun SweepPlan::runAt(uint32_t run) const {
  // Run 7 with repeat 3 is repetition 1 of combination 2; the seed depends only on the run number
  // and the sweep seed.
  const auto repeat = static_cast<uint32_t>(repeat_);
  return {run, static_cast<int32_t>(run % repeat), mixRunSeed(seed_, run),
          combination(run / repeat)};
}

void SweepPlan::check() const {
  // Repetitions share their parameters, so each combination is checked once rather than each run.
  const uint32_t combinations = runCount_ / static_cast<uint32_t>(repeat_);
  for (uint32_t index = 0; index < combinations; ++index) {
    const RunParameters parameters = combination(index);
    const std::optional<UsageError> refusal = checkParameters(parameters);
    if (!refusal) continue;
    const std::string problem = refusal->what();
    std::string named;
    for (const Variation& variation : variations_) {
      if (!named.empty()) named += ' ';
      named.append(variation.parameter->name).append(1, '=');
      named += std::to_string(parameters.*variation.parameter->field);
    }
    // With no variations the failing combination is the base itself, so the refusal is passed on
    // unchanged.
    throw UsageError(
        variations_.empty() ? problem : "the combination " + named + " breaks a bound: " + problem);
  }
}

bool isRunOf(const SweepPlan& plan, const RunBlock& block) {
  // A run number beyond the plan cannot be looked up, so it is refused before runAt is called.
  if (block.run >= plan.runCount()) return false;
  const PlannedRun run = plan.runAt(block.run);
  return block.runColumns == runColumnsText({run.run, run.repetition}, run.seed, run.parameters);
}

}  // namespace hunters
