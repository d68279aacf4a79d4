#include "output/census_columns.h"

#include <gtest/gtest.h>

#include <string>

namespace hunters {

namespace {

// Every figure different, so that a column reading the wrong one shows.
GenerationCensus distinctCensus() {
  GenerationCensus census;
  census.generation = 7;
  census.opening.attackingCount = 11;
  census.opening.sharingCount = 12;
  census.opening.hoardingCount = 13;
  // Figures of the closing census that the opening one must not be read for, and back.
  census.closing.attackingCount = 91;
  census.opening.attackingAlive = 92;
  census.closing.attackingAlive = 21;
  census.closing.attackingDead = 22;
  census.closing.sharingAlive = 23;
  census.closing.sharingDead = 24;
  census.closing.hoardingAlive = 25;
  census.closing.hoardingDead = 26;
  census.closing.attackingAveragePower = 31;
  census.closing.sharingAveragePower = -32;
  census.closing.hoardingAveragePower = 33;
  census.closing.overallAveragePower = 34;
  census.closing.survivalRate = 62.5;
  return census;
}

std::string row(const GenerationCensus& census, bool names) {
  std::string text;
  for (const CensusColumn& column : CENSUS_COLUMNS) {
    if (!text.empty()) text += ',';
    text += names ? column.name : censusValueText(column, census);
  }
  return text;
}

}  // namespace

TEST(CensusColumns, NamesAndReadsEveryColumnOfTheCensusTable) {
  const GenerationCensus census = distinctCensus();
  EXPECT_EQ(row(census, true),
            "generation,start_attacking,start_sharing,start_hoarding,end_attacking_alive,"
            "end_attacking_dead,end_sharing_alive,end_sharing_dead,end_hoarding_alive,"
            "end_hoarding_dead,avg_power_attacking,avg_power_sharing,avg_power_hoarding,"
            "avg_power,survival_rate");
  EXPECT_EQ(row(census, false), "7,11,12,13,21,22,23,24,25,26,31,-32,33,34,62.5");
}

TEST(CensusColumns, WritesTheSurvivalRateInItsShortestExactForm) {
  // The expected texts are what any shortest round-trip printer gives, Python's repr() for one.
  struct Case {
    int32_t survivors, hunters;
    const char* text;
  };
  const Case cases[]{
      {7, 10, "70"},
      {20, 20, "100"},
      {0, 5, "0"},
      {1, 3, "33.33333333333333"},
      {2, 3, "66.66666666666666"},
      {5, 8, "62.5"},
      {1, 1650, "0.06060606060606061"},
  };
  for (const Case& c : cases) {
    GenerationCensus census;
    census.closing.survivalRate =
        static_cast<double>(c.survivors) / static_cast<double>(c.hunters) * 100.0;
    EXPECT_EQ(censusValueText(CENSUS_COLUMNS.back(), census), c.text)
        << c.survivors << " of " << c.hunters;
  }
}

}  // namespace hunters
