/*
 * Writes one census row per generation: runStarted fixes the run's identity columns, openingCensus
 * keeps the opening figures, and closingCensus appends them, with the closing figures, to the
 * spool.
 */
#include "lab/tables/census_table.h"

namespace hunters {

const std::string CENSUS_HEADER = censusHeaderRow();

void CensusTable::runStarted(const RunParameters& parameters, uint32_t seed, const World&) {
  runColumns_ = runColumnsText(label_, seed, parameters);
}

void CensusTable::openingCensus(int32_t, const GenerationStats& stats) { opening_ = stats; }

void CensusTable::closingCensus(int32_t generation, const GenerationStats& stats) {
  row_.clear();
  appendCensusRow(row_, runColumns_, {generation, opening_, stats});
  rows_.append(row_);
}

}  // namespace hunters
