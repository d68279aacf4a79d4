#include "lab/census_table.h"

#include <charconv>

#include "lab/parameter_names.h"

const std::string_view CENSUS_HEADER =
    "run,repetition,seed,width,height,hunters,food_cells,food_value,start_food,consumption,"
    "attack_cost,attack_offset,share_offset,hoard_offset,vision,max_power,generations,rounds,"
    "generation,start_attacking,start_sharing,start_hoarding,end_attacking_alive,"
    "end_attacking_dead,end_sharing_alive,end_sharing_dead,end_hoarding_alive,end_hoarding_dead,"
    "avg_power_attacking,avg_power_sharing,avg_power_hoarding,avg_power,survival_rate";

namespace {

template <typename Integer>
void appendNumber(std::string& text, Integer value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, end);
}

template <typename Integer>
void appendField(std::string& text, Integer value) {
  appendNumber(text, value);
  text += ',';
}

}  // namespace

std::string shortestDecimal(double value) {
  char digits[32];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, end);
}

std::string runColumnsText(RunLabel label, uint32_t seed, const RunParameters& parameters) {
  std::string text;
  appendField(text, label.run);
  appendField(text, label.repetition);
  appendField(text, seed);
  for (const NamedParameter& parameter : NAMED_PARAMETERS) {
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
  appendField(row, generation);
  for (const CensusClassFields& fields : CENSUS_CLASSES) appendField(row, opening_.*fields.count);
  for (const CensusClassFields& fields : CENSUS_CLASSES) {
    appendField(row, stats.*fields.alive);
    appendField(row, stats.*fields.dead);
  }
  for (const CensusClassFields& fields : CENSUS_CLASSES) {
    appendField(row, stats.*fields.averagePower);
  }
  appendField(row, stats.overallAveragePower);
  row += shortestDecimal(stats.survivalRate);
  row += '\n';
  rows_.append(row);
}
