/*
 * Builds the census table's CSV text: a header of run columns and census columns, and one row per
 * generation of a run. runStarted caches the run's leading columns, openingCensus keeps that
 * generation's opening stats, and closingCensus joins both with the closing stats into a row
 * appended to the spool. The three calls must come in that order for each generation.
 */
#include "lab/census_table.h"

#include <charconv>

#include "lab/parameter_assignments.h"
#include "output/census_columns.h"

namespace hunters {

std::string runColumnsHeader() {
  std::string header = "run,repetition,seed";
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    header += std::string(",") + parameter.name;
  }
  return header;
}

namespace {

// The run's columns, then the census columns.
std::string headerRow() {
  std::string header = runColumnsHeader();
  for (const CensusColumn& column : CENSUS_COLUMNS) header += std::string(",") + column.name;
  return header;
}

}  // namespace

const std::string CENSUS_HEADER = headerRow();

namespace {

template <typename Integer>
void appendNumber(std::string& text, Integer value) {
  char digits[24];
  // to_chars writes no terminator, so the returned end marks how many characters to append; 24
  // bytes hold any 64-bit integer with its sign.
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, end);
}

template <typename Integer>
void appendField(std::string& text, Integer value) {
  appendNumber(text, value);
  text += ',';
}

}  // namespace

std::string runColumnsText(RunLabel label, uint32_t seed, const RunParameters& parameters) {
  std::string text;
  appendField(text, label.run);
  appendField(text, label.repetition);
  appendField(text, seed);
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    // Reads each parameter through its member pointer, in NAMED_PARAMETERS order, the same order
    // runColumnsHeader names them.
    appendField(text, parameters.*parameter.field);
  }
  return text;
}

void CensusTable::runStarted(const RunParameters& parameters, uint32_t seed, const World&) {
  runColumns_ = runColumnsText(label_, seed, parameters);
}

void CensusTable::openingCensus(int32_t, const GenerationStats& stats) { opening_ = stats; }

void CensusTable::closingCensus(int32_t generation, const GenerationStats& stats) {
  std::string& row = row_;
  row = runColumns_;
  const GenerationCensus census{generation, opening_, stats};
  for (const CensusColumn& column : CENSUS_COLUMNS) {
    // runColumns_ already ends in a comma, so commas go only between census columns.
    if (&column != &CENSUS_COLUMNS.front()) row += ',';
    row += censusValueText(column, census);
  }
  row += '\n';
  rows_.append(row);
}

}  // namespace hunters
