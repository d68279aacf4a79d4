/*
 * Ties the three table kinds, census, rounds and runs, to their headers, writers and readers.
 * scanRows reads a rounds or runs table line by line. roundsRow or runsRow checks each line and
 * turns it into RowFacts. Consecutive rows of one run are grouped into a RunBlock with its byte
 * offset and length. A block is handed to visit when the next run starts or the table ends. A
 * block is complete when its last row is the run's last, or when a FixationStreak fed by
 * generation-closing rows ends the run. Census tables go through scanTable instead.
 */
#include "lab/tables/table_kinds.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <span>
#include <vector>

#include "agents/strategy.h"
#include "lab/tables/census_table.h"
#include "lab/tables/rounds_table.h"
#include "lab/tables/runs_table.h"
#include "lab/tables/table_columns.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

// Position of the rounds parameter in a row. It is read to bound a row's round and to place rows
// in order.
constexpr int COLUMN_ROUNDS = parameterColumn("rounds");

// The run's own columns: run, repetition, seed and the fifteen parameters.
std::optional<std::vector<int64_t>> runColumnsOf(const std::vector<std::string_view>& fields) {
  std::vector<int64_t> values;
  for (int column = 0; column < RUN_COLUMN_COUNT; ++column) {
    const bool parameter = column >= COLUMN_FIRST_PARAMETER;
    // Only parameter columns may carry a minus sign. Run and seed must fit uint32 and the rest
    // int32, so later narrowing casts such as the run's keep the value.
    const std::optional<int64_t> value =
        wholeNumber(fields[static_cast<size_t>(column)], parameter);
    if (!value ||
        *value > (column == COLUMN_RUN || column == COLUMN_SEED ? UINT32_MAX : INT32_MAX)) {
      return std::nullopt;
    }
    values.push_back(*value);
  }
  return values;
}

// What one row says of its run, for building blocks.
struct RowFacts {
  uint32_t run = 0;
  int64_t place = 0;   // generation × (rounds + 1) + round, or 0 for a runs row
  bool first = false;  // the run's first row
  bool last = false;   // the run's last row, whatever the stop rule
  // The row closes a generation, whose living `holder` holds all (none when no
  // one census class does): what a stop at fixation looks at.
  bool closesGeneration = false;
  std::optional<size_t> holder;
  bool continues(int64_t previous, int64_t rounds) const {
    const int64_t generation = place / (rounds + 1);
    const int64_t round = place % (rounds + 1);
    // With rounds = 3, generation 2 round 1 sits at place 9 and must follow place 7 (generation 1
    // round 3). Generation 2 round 2 at place 10 must follow 9. Any skipped or repeated round
    // breaks the chain.
    const int64_t before = round == 1 ? (generation - 1) * (rounds + 1) + rounds : place - 1;
    return previous == before;
  }
};

// The fields after the run's own, when `fields` holds a row of `columns`
// whose every value is written as its column's type says.
template <class Columns>
std::optional<std::span<const std::string_view>> measuresOf(
    const std::vector<std::string_view>& fields, const Columns& columns) {
  // The field count is checked first, so runColumnsOf never indexes past the row.
  if (fields.size() != RUN_COLUMN_COUNT + columns.size() || !runColumnsOf(fields)) {
    return std::nullopt;
  }
  // The span points into `fields`, so it is only usable while the caller's vector lives.
  const std::span<const std::string_view> measures(fields.begin() + RUN_COLUMN_COUNT, fields.end());
  for (size_t c = 0; c < columns.size(); ++c) {
    if (!holdsValueOf(columns[c].type, measures[c])) return std::nullopt;
  }
  return measures;
}

// Where the rounds table keeps what a reader needs to know where a run ends.
struct RoundsPlaces {
  size_t generation;
  size_t round;
  std::array<size_t, STRATEGIES.size()> alive;
};

const RoundsPlaces& roundsPlaces() {
  // Positions are looked up by name once, on first use, so the reader follows whatever order
  // roundsColumns has.
  static const RoundsPlaces places = [] {
    const std::vector<RoundsColumn>& columns = roundsColumns();
    RoundsPlaces found{columnIndex(columns, "generation"), columnIndex(columns, "round"), {}};
    for (const StrategyRow& row : STRATEGIES) {
      found.alive[strategyIndex(row.strategy)] =
          columnIndex(columns, std::string("alive_") + row.name);
    }
    return found;
  }();
  return places;
}

std::optional<RowFacts> roundsRow(std::string_view line) {
  const std::vector<std::string_view> fields = fieldsOf(line);
  const std::optional<std::span<const std::string_view>> measures =
      measuresOf(fields, roundsColumns());
  if (!measures) return std::nullopt;
  const RoundsPlaces& places = roundsPlaces();
  // Every rounds column is a Count or an Integer, already checked by measuresOf, so wholeNumber
  // yields a value here.
  const auto measure = [&](size_t place) { return *wholeNumber((*measures)[place], true); };
  const int64_t generation = measure(places.generation);
  const int64_t round = measure(places.round);
  const int64_t rounds = *wholeNumber(fields[COLUMN_ROUNDS], true);
  const int64_t generations = *wholeNumber(fields[COLUMN_GENERATIONS], true);
  // Generation and round must lie within the run's own parameters, from 1 up.
  if (generation < 1 || round < 1 || round > rounds || generation > generations)
    return std::nullopt;
  // Each strategy's living in the census class that counts them.
  CensusCounts census{};
  int64_t living = 0;
  // A strategy adds its living to the census class it is counted as, so the holder is judged on
  // classes, not strategies.
  for (const StrategyRow& row : STRATEGIES) {
    const int64_t alive = measure(places.alive[strategyIndex(row.strategy)]);
    census[strategyIndex(row.countedAs)] += alive;
    living += alive;
  }
  RowFacts facts;
  facts.run = static_cast<uint32_t>(*wholeNumber(fields[COLUMN_RUN]));
  facts.place = generation * (rounds + 1) + round;
  facts.first = generation == 1 && round == 1;
  facts.closesGeneration = round == rounds;
  facts.holder = classHoldingAll(census);
  // With rounds 3 and generations 10, generation 10 round 3 is last. So is generation 4 round 3
  // when nobody is alive.
  facts.last = round == rounds && (generation == generations || living == 0);
  return facts;
}

std::optional<RowFacts> runsRow(std::string_view line) {
  const std::vector<std::string_view> fields = fieldsOf(line);
  const std::vector<RunsColumn>& columns = runsColumns();
  const std::optional<std::span<const std::string_view>> measures = measuresOf(fields, columns);
  if (!measures) return std::nullopt;
  const auto field = [&](std::string_view name) { return (*measures)[columnIndex(columns, name)]; };
  // What one column says, another must agree with.
  const bool extinct = field("extinct") == "1";
  // An extinct_generation must be present exactly when extinct is 1. fixation_generation and
  // fixed_strategy must be both present or both empty.
  if (field("extinct_generation").empty() == extinct ||
      field("fixation_generation").empty() != field("fixed_strategy").empty()) {
    return std::nullopt;
  }
  // The lead can change from the second generation on, up to the last one run.
  const std::optional<int64_t> change = wholeNumber(field("last_majority_change"));
  if (change && (*change < 2 || *change > *wholeNumber(field("generations_run")))) {
    return std::nullopt;
  }
  RowFacts facts;
  facts.run = static_cast<uint32_t>(*wholeNumber(fields[COLUMN_RUN]));
  // A runs row is a whole run, so it is both its first and last row; place stays 0.
  facts.first = true;
  facts.last = true;
  return facts;
}

// The length of the run's identity columns at the start of `line`.
size_t runColumnsLength(std::string_view line) {
  size_t at = 0;
  // read has already accepted the line, so it has more fields than run columns and each find
  // succeeds. The length includes the comma after the last run column.
  for (int comma = 0; comma < RUN_COLUMN_COUNT; ++comma) at = line.find(',', at) + 1;
  return at;
}

TableScanEnd scanRows(std::istream& table, const std::string& header,
                      const std::function<std::optional<RowFacts>(std::string_view)>& read,
                      const std::function<void(const RunBlock&)>& visit, RunEnding ending) {
  TableScanEnd scan;
  std::string line;
  // A header line that ends the stream without a newline gives a scan whose header does not match.
  if (!std::getline(table, line) || table.eof()) return scan;
  scan.headerMatches = line == header;
  if (!scan.headerMatches) return scan;
  // Offsets count bytes with each newline. Files are opened in binary, so the offsets match the
  // stored bytes.
  uint64_t offset = line.size() + 1;
  int64_t lineNumber = 1;
  std::optional<RunBlock> block;
  int64_t lastPlace = 0;
  int64_t rounds = 0;
  FixationStreak streak;
  while (std::getline(table, line)) {
    ++lineNumber;
    // A last line with no newline is never taken as a row, so a line cut short ends the scan as
    // bad.
    const std::optional<RowFacts> row = table.eof() ? std::nullopt : read(line);
    if (!row) {
      scan.firstBadLine = lineNumber;
      break;
    }
    const std::string_view runColumns = std::string_view(line).substr(0, runColumnsLength(line));
    // A row continues the block only if the block is unfinished, has the same run columns, and the
    // row takes the very next place. A row that is not a run's first row never continues a block
    // either.
    const bool continuing = block && !block->complete && block->runColumns == runColumns &&
                            !row->first && row->continues(lastPlace, rounds);
    if (!continuing) {
      // A row that starts no run where a new block is needed means a gap or a stray row, and the
      // scan stops at that line.
      if (!row->first) {
        scan.firstBadLine = lineNumber;
        break;
      }
      // The previous block is visited before it is replaced, complete or not.
      if (block) visit(*block);
      block = RunBlock{row->run, offset, 0, std::string(runColumns), false};
      streak = {};
      // Later rows in the block share these run columns, rounds included, so this value holds for
      // the whole block.
      rounds = wholeNumber(fieldsOf(line)[static_cast<size_t>(COLUMN_ROUNDS)], true).value_or(0);
    }
    block->length += line.size() + 1;
    if (row->closesGeneration) streak.add(row->holder);
    // Once complete, the block takes no more rows. A row after a fixation stop must therefore
    // begin a new run.
    block->complete = row->last || (row->closesGeneration && streak.endsRun(ending));
    lastPlace = row->place;
    offset += line.size() + 1;
  }
  // The last block is visited even when unfinished; its complete flag tells the caller.
  if (block) visit(*block);
  return scan;
}

}  // namespace

const std::string& headerOf(TableKind kind) {
  switch (kind) {
    case TableKind::Rounds:
      return ROUNDS_HEADER;
    case TableKind::Runs:
      return RUNS_HEADER;
    case TableKind::Census:
      break;
  }
  // Census falls out of the switch, so every path returns a header.
  return CENSUS_HEADER;
}

std::optional<TableKind> kindOfHeader(std::string_view header) {
  for (const TableKind kind : {TableKind::Census, TableKind::Rounds, TableKind::Runs}) {
    if (header == headerOf(kind)) return kind;
  }
  return std::nullopt;
}

TableScanEnd scanTableOf(TableKind kind, std::istream& table,
                         const std::function<void(const RunBlock&)>& visit, RunEnding ending) {
  switch (kind) {
    case TableKind::Rounds:
      return scanRows(table, ROUNDS_HEADER, roundsRow, visit, ending);
    case TableKind::Runs:
      return scanRows(table, RUNS_HEADER, runsRow, visit, ending);
    case TableKind::Census:
      break;
  }
  return scanTable(table, visit, ending);
}

std::unique_ptr<RunObserver> tableWriter(TableKind kind, RunLabel label, RowSpool& rows) {
  switch (kind) {
    case TableKind::Rounds:
      return std::make_unique<RoundsTable>(label, rows);
    case TableKind::Runs:
      return std::make_unique<RunsTable>(label, rows);
    case TableKind::Census:
      break;
  }
  return std::make_unique<CensusTable>(label, rows);
}

EndRule endRuleOf(RunEnding ending) {
  if (!ending.atFixation()) return nullptr;
  // Each rule returned carries its own streak, starting empty. It is mutable because add changes
  // the streak at every closing census.
  return [ending, streak = FixationStreak()](const GenerationStats& closing) mutable {
    streak.add(classHoldingAll(closingAliveOf(closing)));
    return streak.endsRun(ending);
  };
}

std::string tableName(TableKind kind) {
  constexpr std::array<const char*, 3> NAMES{"census table", "rounds table", "runs table"};
  // The name is picked by the kind's numeric value.
  return NAMES[static_cast<size_t>(kind)];
}

TableScanEnd scanTableFileOf(TableKind kind, const std::filesystem::path& file,
                             const std::function<void(const RunBlock&)>& visit, RunEnding ending) {
  std::ifstream in(file, std::ios::binary);
  // A directory can open as a stream yet holds no table, so it is refused as unreadable too.
  if (!in.is_open() || std::filesystem::is_directory(file)) {
    throw UsageError("cannot read table " + file.string());
  }
  return scanTableOf(kind, in, visit, ending);
}

}  // namespace hunters
