/*
 * Builds the census table's CSV text. The header names the run columns, then each census column.
 * Each generation's row starts with a prefix of run columns, which runColumnsText formats once per
 * run, and then gives each census value. Header and rows stay in line because both walk
 * NAMED_PARAMETERS and CENSUS_COLUMNS in the same order.
 */
#include "output/census_rows.h"

#include <charconv>

#include "core/parameter_table.h"

namespace hunters {

std::string runColumnsHeader() {
  std::string header = "run,repetition,seed";
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    header += std::string(",") + parameter.name;
  }
  return header;
}

std::string censusHeaderRow() {
  std::string header = runColumnsHeader();
  for (const CensusColumn& column : CENSUS_COLUMNS) header += std::string(",") + column.name;
  return header;
}

namespace {

template <typename Integer>
void appendField(std::string& text, Integer value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, end);
  text += ',';
}

}  // namespace

std::string runColumnsText(RunLabel label, uint32_t seed, const RunParameters& parameters) {
  std::string text;
  appendField(text, label.run);
  appendField(text, label.repetition);
  appendField(text, seed);
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    appendField(text, parameters.*parameter.field);
  }
  return text;
}

void appendCensusRow(std::string& row, const std::string& runColumns,
                     const GenerationCensus& census) {
  row += runColumns;
  for (const CensusColumn& column : CENSUS_COLUMNS) {
    // The runColumns prefix already ends in a comma, so the first census value gets none. The
    // column is identified by its address, so this holds even if two columns share a name.
    if (&column != &CENSUS_COLUMNS.front()) row += ',';
    row += censusValueText(column, census);
  }
  row += '\n';
}

}  // namespace hunters
