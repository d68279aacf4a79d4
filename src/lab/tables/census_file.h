#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/parameter_table.h"
#include "lab/tables/run_ending.h"
#include "output/census_columns.h"

namespace hunters {

// Reading census tables back: for resuming a sweep, merging parts and plotting.

// Column positions in a census row: run, repetition and seed, the fifteen
// parameters in dialogue order, then the census columns; worked out from the
// two lists, so that they follow any change to either.
constexpr int COLUMN_RUN = 0;
constexpr int COLUMN_SEED = 2;
constexpr int COLUMN_FIRST_PARAMETER = 3;

// A number for each census class, in the order of CENSUS_CLASSES.
using CensusCounts = std::array<int64_t, CENSUS_CLASS_COUNT>;
constexpr int RUN_COLUMN_COUNT = COLUMN_FIRST_PARAMETER + static_cast<int>(NAMED_PARAMETERS.size());

constexpr int parameterColumn(std::string_view name) {
  return COLUMN_FIRST_PARAMETER + static_cast<int>(findParameter(name) - NAMED_PARAMETERS.data());
}
constexpr int censusColumn(std::string_view name) {
  return RUN_COLUMN_COUNT + censusColumnIndex(name);
}

constexpr int COLUMN_GENERATIONS = parameterColumn("generations");
constexpr int COLUMN_GENERATION = censusColumn("generation");
constexpr int COLUMN_END_ATTACKING_ALIVE = censusColumn("end_attacking_alive");
constexpr int COLUMN_END_SHARING_ALIVE = censusColumn("end_sharing_alive");
constexpr int COLUMN_END_HOARDING_ALIVE = censusColumn("end_hoarding_alive");
constexpr int COLUMN_SURVIVAL_RATE = censusColumn("survival_rate");
// The living at a generation's end, by census class.
constexpr std::array<int, CENSUS_CLASS_COUNT> END_ALIVE_COLUMNS = [] {
  std::array<int, CENSUS_CLASS_COUNT> columns{};
  for (size_t c = 0; c < columns.size(); ++c) {
    columns[c] =
        RUN_COLUMN_COUNT + censusColumnOf(CensusColumn::Source::Closing, CENSUS_CLASSES[c].alive);
  }
  return columns;
}();
constexpr int COLUMN_COUNT = RUN_COLUMN_COUNT + static_cast<int>(CENSUS_COLUMNS.size());
// The survival rate is the last column, the only one that is not a whole number.
static_assert(COLUMN_SURVIVAL_RATE == COLUMN_COUNT - 1);

// One row's numbers: every column but the last is a whole number.
struct CensusRow {
  std::array<int64_t, COLUMN_COUNT - 1> integers{};
  double survivalRate = 0.0;

  int64_t operator[](int column) const { return integers[static_cast<size_t>(column)]; }
  // The living at the generation's end, by census class.
  CensusCounts endAlive() const {
    CensusCounts alive{};
    for (size_t c = 0; c < alive.size(); ++c) alive[c] = (*this)[END_ALIVE_COLUMNS[c]];
    return alive;
  }
  int64_t survivors() const {
    int64_t living = 0;
    for (const int column : END_ALIVE_COLUMNS) living += (*this)[column];
    return living;
  }
};

// `line` (without its newline) as a census row; nothing if it is not one.
// Every field is a plain number as the table writes it: whole numbers are
// digits only, census counts no larger than a run's 32 bits hold, and the
// survival rate is a finite number that is not negative.
std::optional<CensusRow> parseCensusRow(std::string_view line);

// Where the rows of one run lie in a table file.
struct RunBlock {
  uint32_t run = 0;
  uint64_t offset = 0;
  uint64_t length = 0;
  std::string runColumns;  // the run's identity: its first RUN_COLUMN_COUNT fields and commas
  // Every generation is there: as many as the run was given, or up to the one
  // nobody survived.
  bool complete = false;
};

// How reading a table ended. Reading stops at the first line that is not a
// whole census row (an unfinished last line, for one).
struct TableScanEnd {
  bool headerMatches = false;
  int64_t firstBadLine = 0;  // its number counting the header as 1; 0 when all are rows
};

// True when a closing census's living, by census class (undecided counted
// with the hoarders), all follow one strategy.
bool oneStrategyHoldsAll(const CensusCounts& living);
// The census class that holds all of them; none when none does or nobody lives.
std::optional<size_t> classHoldingAll(const CensusCounts& living);

// The living of a closing census by census class.
CensusCounts closingAliveOf(const GenerationStats& stats);

// Calls `visit` with the runs of a table one at a time, in the order they
// stand in it; memory does not grow with the table.
TableScanEnd scanTable(std::istream& table, const std::function<void(const RunBlock&)>& visit,
                       RunEnding ending = RunEnding::Generations);

// Every run of a small table at once.
struct TableScan : TableScanEnd {
  std::vector<RunBlock> runs;
};
TableScan scanTable(std::istream& table);

// Calls `visit` for every row of a table with the right header, in order; a
// UsageError for another header or a line that is not a row.
void forEachCensusRow(const std::filesystem::path& file,
                      const std::function<void(const CensusRow&)>& visit);

}  // namespace hunters
