#include "output/census_columns.h"

#include <charconv>

namespace hunters {

using Source = CensusColumn::Source;

std::string censusValueText(const CensusColumn& column, const GenerationCensus& census) {
  switch (column.source) {
    case Source::Generation:
      return std::to_string(census.generation);
    case Source::Opening:
      return std::to_string(census.opening.*column.field);
    case Source::Closing:
      return std::to_string(census.closing.*column.field);
    case Source::SurvivalRate:
      break;
  }
  return shortestText(census.closing.survivalRate);
}

std::string shortestText(double value) {
  // The longest shortest form of a double, -2.2250738585072014e-308, has 24 characters.
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace hunters
