#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_parameters.h"
#include "lab/sweeps/parameter_assignments.h"
#include "lab/tables/census_file.h"

namespace hunters {

// The values "a,b,c", "start:stop:step" (stop included, step not 0 and
// possibly negative) or "start:stop" (a step of 1). A UsageError for a malformed list or an empty
// or backwards range.
std::vector<int32_t> parseValueList(std::string_view text);

// One parameter of a sweep and the values it takes.
struct Variation {
  const RunParameter* parameter;
  std::vector<int32_t> values;
};

// The variations of --vary options, each "name=LIST"; a UsageError for one
// that is not, an unknown name or a parameter varied twice.
std::vector<Variation> parseVariations(const std::vector<std::string>& options);

// One run of a sweep, as the plan numbers it.
struct PlannedRun {
  uint32_t run = 0;
  int32_t repetition = 0;
  uint32_t seed = 0;
  RunParameters parameters;
};

// A sweep: every combination of the varied parameters' values over a base, each
// run `repeat` times. Runs are numbered from 0: combinations in the order of
// the variations, the last one changing fastest, repetitions innermost. Run i
// is repetition i mod repeat of combination i / repeat, seeded by mixRunSeed.
class SweepPlan {
 public:
  // The most runs a sweep may have: its table and plan are rewritten in run
  // order, and it keeps one bit a run in memory.
  static constexpr uint32_t MAX_RUNS = 100'000'000;

  // A UsageError for more than MAX_RUNS runs.
  SweepPlan(RunParameters base, std::vector<Variation> variations, int32_t repeat, uint32_t seed);

  uint32_t runCount() const { return runCount_; }
  PlannedRun runAt(uint32_t run) const;
  const std::vector<Variation>& variations() const { return variations_; }

  // A UsageError naming the first combination that breaks a bound, if any.
  void check() const;

 private:
  RunParameters combination(uint32_t index) const;

  RunParameters base_;
  std::vector<Variation> variations_;
  int32_t repeat_;
  uint32_t seed_;
  uint32_t runCount_;
};

// Whether `block` is a run of `plan`: its number, repetition, seed and parameters.
bool isRunOf(const SweepPlan& plan, const RunBlock& block);

}  // namespace hunters
