#pragma once

#include <cstdint>
#include <string>

#include "lab/census_table.h"
#include "lab/row_spool.h"
#include "model/run_observer.h"

namespace hunters {

// The runs table: one CSV row per run, with its number, repetition, seed and
// parameters, then how it ended: the generations run; whether it died out
// (1 or 0) and in which generation (empty when it did not); the first
// generation whose closing census has every living hunter in one strategy
// (undecided counted with the hoarders, as the census counts them) and that
// strategy (empty when none did); and each strategy's share of the living in
// the last closing census, as a fraction of 1 in the shortest form that reads
// back as the same double (empty when nobody lived).
extern const std::string RUNS_HEADER;  // without its newline

class RunsTable final : public RunObserver {
 public:
  RunsTable(RunLabel label, RowSpool& rows) : label_(label), rows_(rows) {}

  void runStarted(const RunParameters& parameters, uint32_t seed, const World&) override;
  void closingCensus(int32_t generation, const GenerationStats& stats) override;
  void runEnded(const RunEnd& end) override;

 private:
  RunLabel label_;
  RowSpool& rows_;
  std::string runColumns_;
  GenerationStats last_;
  int32_t fixationGeneration_ = 0;
  std::string fixedStrategy_;
};

}  // namespace hunters
