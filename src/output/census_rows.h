#pragma once

#include <cstdint>
#include <string>

#include "core/run_parameters.h"
#include "output/census_columns.h"

namespace hunters {

// The rows of a census table: one CSV row per run and generation, with the
// run's number, repetition, seed and parameters, then the generation's opening
// and closing census. Plain numbers only, so no field is ever quoted. The lab
// writes them, and the explorer page exports the same table.

// Which run of a sweep a table's rows belong to; 0 and 0 for a single run.
struct RunLabel {
  uint32_t run = 0;
  int32_t repetition = 0;
};

// The header's first columns, shared by the lab's tables: run, repetition,
// seed and the fifteen parameters by name, without a trailing comma.
std::string runColumnsHeader();

// The columns a run's rows begin with: run, repetition, seed and the fifteen
// parameters, each followed by a comma.
std::string runColumnsText(RunLabel label, uint32_t seed, const RunParameters& parameters);

// The census table's header row, without its newline.
std::string censusHeaderRow();

// Appends one generation's row, ended by a newline, to `row`: the run's
// columns (from runColumnsText), then the census.
void appendCensusRow(std::string& row, const std::string& runColumns,
                     const GenerationCensus& census);

}  // namespace hunters
