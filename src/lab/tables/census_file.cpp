/*
 * Reads census tables back. parseCensusRow turns one line into whole-number columns and the final
 * survival rate, refusing any text the writer would not have produced. scanTable walks a table
 * line by line, grouping consecutive rows of one run into a RunBlock with its byte offset and
 * length. It hands each block to a callback once the next begins, and stops at the first line that
 * does not parse or neither continues nor starts a run. A streak of generations where one census
 * class holds all the living can end a run early, as the RunEnding decides. forEachCensusRow
 * instead throws on the first fault.
 */
#include "lab/tables/census_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <limits>
#include <numeric>
#include <system_error>

#include "lab/tables/census_table.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

// Numbers as the table writes them begin with a digit ("nan" and "inf" do
// not); only a parameter may be negative.
bool startsWithDigit(const char* at, const char* end) {
  // This refuses a sign, a space, "nan" or "inf" at the start, which from_chars would otherwise
  // read.
  return at != end && *at >= '0' && *at <= '9';
}

bool mayBeNegative(size_t column) {
  // Only the parameter columns; run, repetition, seed and the census columns are never negative.
  return column >= COLUMN_FIRST_PARAMETER && column < RUN_COLUMN_COUNT;
}

// A run counts in 32 bits, so a larger census figure was never written by
// one; refusing it also lets the survivors' three counts add up without overflow.
bool fitsCensusColumn(size_t column, int64_t value) {
  return column < RUN_COLUMN_COUNT || value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

std::optional<CensusRow> parseCensusRow(std::string_view line) {
  CensusRow row;
  const char* at = line.data();
  const char* end = line.data() + line.size();
  for (size_t column = 0; column < row.integers.size(); ++column) {
    // One leading '-' is skipped only in a parameter column, so "-3" passes there and fails
    // elsewhere, while "--3" fails everywhere.
    if (!startsWithDigit(at + (mayBeNegative(column) && at != end && *at == '-'), end)) {
      return std::nullopt;
    }
    const auto [stop, error] = std::from_chars(at, end, row.integers[column]);
    // Every whole number must be followed by a comma, so a line that ends early or has stray
    // characters after a number is refused.
    if (error != std::errc() || stop == end || *stop != ',' ||
        !fitsCensusColumn(column, row.integers[column])) {
      return std::nullopt;
    }
    at = stop + 1;
  }
  // The survival rate must start with a digit and run to the very end of the line, so a trailing
  // carriage return or a negative rate refuses the row.
  if (!startsWithDigit(at, end)) return std::nullopt;
  const auto [stop, error] = std::from_chars(at, end, row.survivalRate);
  if (error != std::errc() || stop != end || !std::isfinite(row.survivalRate)) return std::nullopt;
  return row;
}

namespace {

// The length of the run's identity columns at the start of `line`.
size_t runColumnsLength(std::string_view line) {
  size_t at = 0;
  // After RUN_COLUMN_COUNT commas, `at` is just past the last identity comma, so the returned
  // length includes that comma.
  for (int comma = 0; comma < RUN_COLUMN_COUNT; ++comma) at = line.find(',', at) + 1;
  return at;
}

bool continues(const RunBlock& block, const CensusRow& row, int64_t lastGeneration,
               std::string_view runColumns) {
  // Generation 4 continues a block whose last row was generation 3, if the identity text matches
  // exactly and the run is not yet complete.
  return !block.complete && block.runColumns == runColumns &&
         row[COLUMN_GENERATION] == lastGeneration + 1;
}

}  // namespace

bool oneStrategyHoldsAll(const CensusCounts& living) {
  const int64_t all = std::accumulate(living.begin(), living.end(), int64_t{0});
  // For {0, 5, 0} the total 5 equals one entry, so the result is true; {2, 3, 0} and {0, 0, 0}
  // give false.
  return all > 0 && std::find(living.begin(), living.end(), all) != living.end();
}

std::optional<size_t> classHoldingAll(const CensusCounts& living) {
  if (!oneStrategyHoldsAll(living)) return std::nullopt;
  // When one class holds everyone, it is the only non-zero entry, so the first non-zero index
  // names it.
  return static_cast<size_t>(
      std::find_if(living.begin(), living.end(), [](int64_t count) { return count > 0; }) -
      living.begin());
}

CensusCounts closingAliveOf(const GenerationStats& stats) {
  CensusCounts alive{};
  for (size_t c = 0; c < alive.size(); ++c) alive[c] = stats.*CENSUS_CLASSES[c].alive;
  return alive;
}

TableScanEnd scanTable(std::istream& table, const std::function<void(const RunBlock&)>& visit,
                       RunEnding ending) {
  TableScanEnd scan;
  std::string line;
  // A header not ended by a newline counts as no header at all.
  if (!std::getline(table, line) || table.eof()) return scan;
  scan.headerMatches = line == CENSUS_HEADER;
  if (!scan.headerMatches) return scan;
  // Byte offset of the next line, adding 1 for each '\n'; this holds because lines are read
  // without newline translation.
  uint64_t offset = line.size() + 1;
  int64_t lineNumber = 1;
  int64_t lastGeneration = 0;
  std::optional<RunBlock> block;
  FixationStreak streak;
  while (std::getline(table, line)) {
    ++lineNumber;
    // A last line with no newline is taken as unfinished and marks the first bad line.
    const std::optional<CensusRow> row = table.eof() ? std::nullopt : parseCensusRow(line);
    if (!row || (*row)[COLUMN_RUN] > UINT32_MAX) {
      scan.firstBadLine = lineNumber;
      break;
    }
    const std::string_view runColumns = std::string_view(line).substr(0, runColumnsLength(line));
    if (!block || !continues(*block, *row, lastGeneration, runColumns)) {
      // A new block must start at generation 1, so a repeated or skipped generation stops the
      // scan.
      if ((*row)[COLUMN_GENERATION] != 1) {
        scan.firstBadLine = lineNumber;
        break;
      }
      // The previous block is handed over only when the next begins, so at most one is held in
      // memory.
      if (block) visit(*block);
      block = RunBlock{static_cast<uint32_t>((*row)[COLUMN_RUN]), offset, 0,
                       std::string(runColumns), false};
      streak = {};
    }
    block->length += line.size() + 1;
    lastGeneration = (*row)[COLUMN_GENERATION];
    streak.add(classHoldingAll(row->endAlive()));
    // A block is complete at its last planned generation, when nobody survived, or when the streak
    // rule ends the run.
    block->complete = lastGeneration == (*row)[COLUMN_GENERATIONS] || row->survivors() == 0 ||
                      streak.endsRun(ending);
    offset += line.size() + 1;
  }
  // The last block is visited whether it is complete or not.
  if (block) visit(*block);
  return scan;
}

TableScan scanTable(std::istream& table) {
  TableScan scan;
  // Only the TableScanEnd part is assigned; `runs` is filled by the callback.
  static_cast<TableScanEnd&>(scan) =
      scanTable(table, [&](const RunBlock& block) { scan.runs.push_back(block); });
  return scan;
}

void forEachCensusRow(const std::filesystem::path& file,
                      const std::function<void(const CensusRow&)>& visit) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) throw UsageError("cannot read table " + file.string());
  std::string line;
  if (!std::getline(in, line) || line != CENSUS_HEADER) {
    throw UsageError(file.string() + " does not begin with the census table's header");
  }
  for (int64_t lineNumber = 2; std::getline(in, line); ++lineNumber) {
    const std::optional<CensusRow> row = parseCensusRow(line);
    if (!row) {
      throw UsageError(file.string() + " line " + std::to_string(lineNumber) +
                       " is not a census row");
    }
    visit(*row);
  }
}

}  // namespace hunters
