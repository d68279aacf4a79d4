/*
 * Tests three things in reading and writing census tables: parseCensusRow on one well-formed row
 * and on variants it must refuse, scanTable's split of a table into runs, and shortestText's
 * writing of survival rates. scanTable reports each run as complete or cut short, together with
 * its byte offset and the first bad line. The row and header helpers build text in CENSUS_HEADER's
 * column order, so each case differs from a valid table only where it means to.
 */
#include "lab/tables/census_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lab/tables/census_table.h"
#include "output/census_columns.h"

namespace hunters {

namespace {

// A census row of run `run` in a run of `generations` generations, at
// `generation`, with `alive` hunters attacking alive at its end.
std::string row(int run, int generations, int generation, int alive) {
  // Only run, generations, generation and alive vary. Another field holds 4 - alive, and the rate
  // is alive * 25, so 4 alive writes 100.
  return std::to_string(run) + ",0,99,5,5,4,0,1,1,1,0,0,0,0,1,1," + std::to_string(generations) +
         ",2," + std::to_string(generation) + ",4,0,0," + std::to_string(alive) + "," +
         std::to_string(4 - alive) + ",0,0,0,0,3,0,0,3," + std::to_string(alive * 25) + "\n";
}

std::string header() { return std::string(CENSUS_HEADER) + "\n"; }

struct Seen {
  uint32_t run;
  bool complete;
};

}  // namespace

TEST(CensusFile, ParsesARowAndRefusesAnythingElse) {
  const std::string line = row(3, 2, 1, 4);
  // The trailing newline is dropped, since the parser takes a single line.
  const std::optional<CensusRow> parsed = parseCensusRow(line.substr(0, line.size() - 1));
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)[COLUMN_RUN], 3);
  EXPECT_EQ((*parsed)[COLUMN_GENERATION], 1);
  EXPECT_EQ(parsed->survivors(), 4);
  EXPECT_EQ(parsed->survivalRate, 100.0);
  // A field as the table never writes it: a census count that is negative or
  // past 32 bits (three such would overflow the survivors' sum), a rate that
  // is not a finite number.
  const auto withField = [&](int column, const std::string& value) {
    std::string changed = line.substr(0, line.size() - 1);
    size_t start = 0;
    // Skips `column` commas to reach the field's start, then replaces it up to the next comma or
    // the line's end; column 0 replaces the run number.
    for (int field = 0; field < column; ++field) start = changed.find(',', start) + 1;
    const size_t end = changed.find(',', start);
    return changed.replace(start, (end == std::string::npos ? changed.size() : end) - start, value);
  };
  // Parameter fields may be negative, unlike census counts.
  EXPECT_TRUE(parseCensusRow(withField(COLUMN_FIRST_PARAMETER + 8, "-3"))) << "offsets may be";
  // The empty line, a row cut short, an extra field, a non-numeric run, out-of-range counts, bad
  // rates and a run written "-0" are all refused.
  for (const std::string& bad :
       {std::string(""), line.substr(0, line.size() - 5), line.substr(0, line.size() - 1) + ",1",
        std::string("a").append(line, 1), withField(COLUMN_END_ATTACKING_ALIVE, "-1"),
        withField(COLUMN_END_ATTACKING_ALIVE, "9223372036854775807"),
        withField(COLUMN_END_SHARING_ALIVE, "2147483648"), withField(COLUMN_SURVIVAL_RATE, "nan"),
        withField(COLUMN_SURVIVAL_RATE, "inf"), withField(COLUMN_SURVIVAL_RATE, "-1"),
        withField(COLUMN_RUN, "-0")}) {
    EXPECT_FALSE(parseCensusRow(bad)) << bad;
  }
}

TEST(CensusFile, ScanTellsWholeRunsFromUnfinishedOnes) {
  struct Case {
    const char* name;
    std::string text;
    bool headerMatches;
    std::vector<Seen> runs;
    int64_t firstBadLine;
  };
  const std::vector<Case> cases{
      {"two whole runs",
       header() + row(1, 2, 1, 4) + row(1, 2, 2, 3) + row(0, 2, 1, 4) + row(0, 2, 2, 4),
       true,
       {{1, true}, {0, true}},
       0},
      {"extinction ends a run early",
       header() + row(0, 3, 1, 2) + row(0, 3, 2, 0),
       true,
       {{0, true}},
       0},
      {"a run cut after its first generation",
       header() + row(0, 3, 1, 2) + row(1, 3, 1, 2),
       true,
       {{0, false}, {1, false}},
       0},
      {"an unfinished last line",
       header() + row(0, 1, 1, 4) + row(1, 1, 1, 4).substr(0, 20),
       true,
       {{0, true}},
       3},
      {"a run starting past generation 1", header() + row(0, 2, 2, 4), true, {}, 2},
      {"another header", std::string("run,seed\n").append(row(0, 1, 1, 4)), false, {}, 0},
      {"an empty file", "", false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.text);
    const TableScan scan = scanTable(in);
    EXPECT_EQ(scan.headerMatches, c.headerMatches);
    EXPECT_EQ(scan.firstBadLine, c.firstBadLine);
    ASSERT_EQ(scan.runs.size(), c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
      EXPECT_EQ(scan.runs[i].run, c.runs[i].run);
      EXPECT_EQ(scan.runs[i].complete, c.runs[i].complete);
      // A run's offset is where its first row begins, so the text there starts with its run number
      // and a comma.
      EXPECT_EQ(c.text.substr(scan.runs[i].offset, 2), std::to_string(c.runs[i].run) + ",");
    }
  }
}

TEST(CensusTable, WritesTheSurvivalRateInItsShortestExactForm) {
  // Every rate must read back exactly and without an exponent, even 100/1650, which is about
  // 0.0606.
  for (const double rate : {100.0, 0.0, 62.5, 1.0 / 3.0 * 100.0, 1.0 / 1650.0 * 100.0, 70.0}) {
    const std::string text = shortestText(rate);
    EXPECT_EQ(std::stod(text), rate) << text;
    EXPECT_EQ(text.find('e'), std::string::npos) << text;
  }
  EXPECT_EQ(shortestText(70.0), "70");
  // 100/3 needs all 17 significant digits to read back as the same double.
  EXPECT_EQ(shortestText(100.0 / 3.0), "33.333333333333336");
}

}  // namespace hunters
