#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "lab/row_spool.h"
#include "model/parameter_table.h"
#include "model/run_observer.h"
#include "output/census_columns.h"

namespace hunters {

// The census table: one CSV row per run and generation, with the run's number,
// repetition, seed and parameters, then the generation's opening and closing
// census. Plain numbers only, so no field is ever quoted.
extern const std::string CENSUS_HEADER;  // the header row, without its newline
// run, repetition and seed, the parameters, then the census columns.
constexpr int CENSUS_COLUMN_COUNT =
    static_cast<int>(3 + NAMED_PARAMETERS.size() + std::tuple_size_v<decltype(CENSUS_COLUMNS)>);

// Which run of a sweep a table's rows belong to; 0 and 0 for a single run.
struct RunLabel {
  uint32_t run = 0;
  int32_t repetition = 0;
};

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

// The header's first columns, shared by the lab's tables: run, repetition,
// seed and the fifteen parameters by name, without a trailing comma.
std::string runColumnsHeader();

// The columns a run's rows begin with: run, repetition, seed and the fifteen
// parameters, each followed by a comma.
std::string runColumnsText(RunLabel label, uint32_t seed, const RunParameters& parameters);

}  // namespace hunters
