/*
 * Builds one runs-table row per run. runStarted fixes the run columns and resets the fixation
 * record. closingCensus keeps the latest census and notes the first generation in which one
 * strategy holds every survivor. runEnded writes the row from the run's end and the last census
 * kept.
 */
#include "lab/runs_table.h"

#include <array>

#include "lab/census_file.h"
#include "output/census_columns.h"
#include "output/strategy_styles.h"

namespace hunters {

namespace {

std::string headerRow() {
  return runColumnsHeader() +
         ",generations_run,extinct,extinct_generation,fixation_generation,fixed_strategy,"
         "share_attacking,share_sharing,share_hoarding";
}

// The living of each strategy in a closing census, hoarders with the undecided.
std::array<int32_t, 3> livingOf(const GenerationStats& stats) {
  return {stats.attackingAlive, stats.sharingAlive, stats.hoardingAlive};
}

}  // namespace

const std::string RUNS_HEADER = headerRow();

void RunsTable::runStarted(const RunParameters& parameters, uint32_t seed, const World&) {
  runColumns_ = runColumnsText(label_, seed, parameters);
  // Zero marks that no fixation has been found yet in this run.
  fixationGeneration_ = 0;
  fixedStrategy_.clear();
}

void RunsTable::closingCensus(int32_t generation, const GenerationStats& stats) {
  // Kept even after fixation, so the shares come from the final census.
  last_ = stats;
  if (fixationGeneration_ != 0 ||
      !oneStrategyHoldsAll(stats.attackingAlive, stats.sharingAlive, stats.hoardingAlive)) {
    return;
  }
  const std::array<int32_t, 3> living = livingOf(stats);
  for (size_t s = 0; s < living.size(); ++s) {
    // Only a strategy whose living equal all survivors is taken; hoarding's count includes the
    // undecided, as in livingOf.
    if (living[s] != stats.survivors()) continue;
    fixationGeneration_ = generation;
    fixedStrategy_ = STRATEGY_STYLES[s].name;
  }
}

void RunsTable::runEnded(const RunEnd& end) {
  std::string row = runColumns_;
  row += std::to_string(end.generationsRun) + ',' + (end.extinct ? "1," : "0,");
  // The extinct generation is the generations run when the run died out, and empty otherwise.
  row += (end.extinct ? std::to_string(end.generationsRun) : "") + ',';
  row += (fixationGeneration_ != 0 ? std::to_string(fixationGeneration_) : "") + ',';
  row += fixedStrategy_;
  const int32_t survivors = last_.survivors();
  for (const int32_t living : livingOf(last_)) {
    row += ',';
    // With 4 survivors of whom 3 attack, the attacking share is 0.75; with no survivors, the three
    // fields stay empty but their commas remain.
    if (survivors > 0) {
      row += shortestText(static_cast<double>(living) / static_cast<double>(survivors));
    }
  }
  rows_.append(row + '\n');
}

}  // namespace hunters
