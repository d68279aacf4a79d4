#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/parameter_table.h"
#include "lab/tables/row_spool.h"
#include "model/run_observer.h"
#include "output/census_columns.h"
#include "output/census_rows.h"

namespace hunters {

// The census table: one CSV row per run and generation, with the run's number,
// repetition, seed and parameters, then the generation's opening and closing
// census. Plain numbers only, so no field is ever quoted.
extern const std::string CENSUS_HEADER;  // the header row, without its newline

// Adds the rows of one run to `rows`, one per generation as it closes, each
// ended by a newline.
class CensusTable final : public RunObserver {
 public:
  CensusTable(RunLabel label, RowSpool& rows) : label_(label), rows_(rows) {}

  void runStarted(const RunParameters& parameters, uint32_t seed, const World&) override;
  void openingCensus(int32_t generation, const GenerationStats& stats) override;
  void closingCensus(int32_t generation, const GenerationStats& stats) override;

 private:
  RunLabel label_;
  RowSpool& rows_;
  std::string row_;
  std::string runColumns_;  // run, repetition, seed and parameters, with a trailing comma
  GenerationStats opening_;
};

}  // namespace hunters
