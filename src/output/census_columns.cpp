#include "output/census_columns.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
#if defined(__cpp_lib_to_chars)
  // The longest shortest form of a double, -2.2250738585072014e-308, has 24 characters.
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
#else
  return shortestTextByPrintf(value);
#endif
}

std::string shortestTextByPrintf(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // The fewest significant digits that read back as the value, correctly
  // rounded by printf; 17 always do.
  char scientific[32];
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(scientific, sizeof scientific, "%.*e", precision, value);
    if (std::strtod(scientific, nullptr) == value) break;
  }
  const std::string_view text = std::string_view(scientific).substr(value < 0 ? 1 : 0);
  const size_t e = text.find('e');
  std::string digits(text.substr(0, 1));
  if (e > 1) digits += text.substr(2, e - 2);
  const int exponent = std::atoi(text.data() + e + 1);
  const int count = static_cast<int>(digits.size());

  // The same digits written both ways; the shorter wins, fixed on a tie.
  std::string inScientific = digits.substr(0, 1);
  if (count > 1) inScientific.append(".").append(digits, 1);
  inScientific += text.substr(e, 2);  // 'e' and the exponent's sign
  if (std::abs(exponent) < 10) inScientific += '0';
  inScientific += std::to_string(std::abs(exponent));
  std::string inFixed;
  if (exponent >= count - 1) {
    // A whole number: its exact digits, as long as the shortest ones padded with zeros.
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
    inFixed = whole;
  } else if (exponent >= 0) {
    const size_t point = static_cast<size_t>(exponent) + 1;
    inFixed.assign(digits, 0, point).append(".").append(digits, point);
  } else {
    inFixed.assign("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
  }
  std::string shortest = value < 0 ? "-" : "";
  return shortest.append(inFixed.size() <= inScientific.size() ? inFixed : inScientific);
}

}  // namespace hunters
