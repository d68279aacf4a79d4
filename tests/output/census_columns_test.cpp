/*
 * The census table is checked from three sides: the names and values CENSUS_COLUMNS gives for a
 * census, the column index censusColumnOf finds for each class's fields in CENSUS_CLASSES, and the
 * text written for the survival rate. A census whose figures all differ is joined column by column
 * with commas, once as names and once as values, and compared with whole expected rows. The last
 * test compares the printf-based shortest form with to_chars over every rate a run can produce,
 * chosen edge values and pseudo-random bit patterns.
 */
#include "output/census_columns.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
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
  // A negative average checks that the sign is written.
  census.closing.sharingAveragePower = -32;
  census.closing.hoardingAveragePower = 33;
  census.closing.overallAveragePower = 34;
  // 62.5 checks that a fraction is written without trailing zeros.
  census.closing.survivalRate = 62.5;
  return census;
}

// Commas go only between fields, and the order is CENSUS_COLUMNS' own, so one misplaced column
// changes the whole row.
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
  // Neither 91 nor 92 appears, so the opening counts and the closing survivors each came from the
  // right census.
  EXPECT_EQ(row(census, false), "7,11,12,13,21,22,23,24,25,26,31,-32,33,34,62.5");
}

TEST(CensusColumns, FindsTheColumnsOfEachCensusClass) {
  using Source = CensusColumn::Source;
  struct Case {
    const char* name;
    int start;
    int alive;
    int dead;
    int averagePower;
  };
  // Column 0 is the generation, so starting counts are 1 to 3. Closing alive and dead alternate
  // per class in columns 4 to 9, and average powers take 10 to 12.
  const Case cases[]{
      {"attacking", 1, 4, 5, 10}, {"sharing", 2, 6, 7, 11}, {"hoarding", 3, 8, 9, 12}};
  // This stops the test before CENSUS_CLASSES is indexed past its end when the sizes differ.
  ASSERT_EQ(CENSUS_CLASSES.size(), std::size(cases));
  for (size_t c = 0; c < std::size(cases); ++c) {
    const CensusClassFields& fields = CENSUS_CLASSES[c];
    SCOPED_TRACE(cases[c].name);
    EXPECT_EQ(std::string(fields.name()), cases[c].name);
    EXPECT_EQ(censusColumnOf(Source::Opening, fields.count), cases[c].start);
    EXPECT_EQ(censusColumnOf(Source::Closing, fields.alive), cases[c].alive);
    EXPECT_EQ(censusColumnOf(Source::Closing, fields.dead), cases[c].dead);
    EXPECT_EQ(censusColumnOf(Source::Closing, fields.averagePower), cases[c].averagePower);
  }
  // A field that no column shows maps to CENSUS_COLUMNS.size(), one past the last index.
  EXPECT_EQ(censusColumnOf(Source::Opening, &GenerationStats::attackingAlive),
            static_cast<int>(CENSUS_COLUMNS.size()))
      << "the opening census's living are in no column";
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
    // The rate is computed in double as survivors / hunters * 100. For 1 of 3 that gives the
    // double written as 33.33333333333333, and for 7 of 10 "70", with no ".0".
    census.closing.survivalRate =
        static_cast<double>(c.survivors) / static_cast<double>(c.hunters) * 100.0;
    // back() is the survival_rate column, the last one in the header row.
    EXPECT_EQ(censusValueText(CENSUS_COLUMNS.back(), census), c.text)
        << c.survivors << " of " << c.hunters;
  }
}

// The browser's build writes survival rates without to_chars: every rate a
// census can hold, and doubles of every size, must come out as to_chars writes them.
TEST(CensusColumns, ThePrintfShortestFormIsToCharsShortestForm) {
#if defined(__cpp_lib_to_chars)
  // All the rates of up to 300 hunters, and of the largest world's 1650.
  for (int32_t hunters = 1; hunters <= 1650; hunters = hunters == 300 ? 1650 : hunters + 1) {
    // After 300, hunters jumps to 1650, and the step after 1650 gives 1651, which ends the loop.
    // The survivors run from 0 to hunters inclusive.
    for (int32_t survivors = 0; survivors <= hunters; ++survivors) {
      const double rate = static_cast<double>(survivors) / static_cast<double>(hunters) * 100.0;
      // ASSERT ends the test at the first mismatch instead of reporting one failure for each of
      // tens of thousands of rates.
      ASSERT_EQ(shortestTextByPrintf(rate), shortestText(rate)) << survivors << " of " << hunters;
    }
  }
  // The values are zero of both signs, the smallest subnormal, the smallest normal and the largest
  // finite double. There are also large and small magnitudes around where fixed and scientific
  // forms trade places, 2^53 + 1, which rounds to a neighbour, a negative and a third.
  const double edges[]{0.0,
                       -0.0,
                       5e-324,
                       2.2250738585072014e-308,
                       1.7976931348623157e308,
                       1e21,
                       1e22,
                       1e23,
                       123456789012345680000.0,
                       0.0001,
                       0.00012,
                       1e-5,
                       9007199254740993.0,
                       -62.5,
                       1.0 / 3.0};
  for (double value : edges) EXPECT_EQ(shortestTextByPrintf(value), shortestText(value)) << value;
  uint64_t state = 0x9E3779B97F4A7C15u;  // bit patterns of every exponent, from a fixed sequence
  for (int i = 0; i < 100000; ++i) {
    // Unsigned arithmetic wraps mod 2^64, so the sequence is fixed and every run tests the same
    // 100000 values.
    state = state * 6364136223846793005u + 1442695040888963407u;
    const double value = std::bit_cast<double>(state);
    // Bit patterns that decode to infinity or NaN are skipped, so only finite values are compared.
    if (!std::isfinite(value)) continue;
    // hexfloat prints a failing value's exact bits.
    ASSERT_EQ(shortestTextByPrintf(value), shortestText(value)) << std::hexfloat << value;
  }
#else
  // The test is skipped, not failed, when the library lacks to_chars for double.
  GTEST_SKIP() << "this standard library has no to_chars for double to compare with";
#endif
}

}  // namespace hunters
