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
#include "lab/tables/agents_table.h"
#include "lab/tables/census_table.h"
#include "lab/tables/rounds_table.h"
#include "lab/tables/runs_table.h"
#include "lab/tables/table_columns.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

constexpr int COLUMN_WIDTH = parameterColumn("width");
constexpr int COLUMN_HEIGHT = parameterColumn("height");
constexpr int COLUMN_HUNTERS = parameterColumn("hunters");
constexpr int COLUMN_ROUNDS = parameterColumn("rounds");

// The run's own columns: run, repetition, seed and the fifteen parameters.
std::optional<std::vector<int64_t>> runColumnsOf(const std::vector<std::string_view>& fields) {
  std::vector<int64_t> values;
  for (int column = 0; column < RUN_COLUMN_COUNT; ++column) {
    const bool parameter = column >= COLUMN_FIRST_PARAMETER;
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
  int64_t place = 0;   // where the row stands in its run; 0 for a runs row
  int64_t before = 0;  // the place of the row that must come just before it
  bool first = false;  // the run's first row
  bool last = false;   // the run's last row, whatever the stop rule
  // The row closes a generation, whose living `holder` holds all (none when no
  // one census class does): what a stop at fixation looks at.
  bool closesGeneration = false;
  std::optional<size_t> holder;
};

// The fields after the run's own, when `fields` holds a row of `columns`
// whose every value is written as its column's type says.
template <class Columns>
std::optional<std::span<const std::string_view>> measuresOf(
    const std::vector<std::string_view>& fields, const Columns& columns) {
  if (fields.size() != RUN_COLUMN_COUNT + columns.size() || !runColumnsOf(fields)) {
    return std::nullopt;
  }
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
  const auto measure = [&](size_t place) { return *wholeNumber((*measures)[place], true); };
  const int64_t generation = measure(places.generation);
  const int64_t round = measure(places.round);
  const int64_t rounds = *wholeNumber(fields[COLUMN_ROUNDS], true);
  const int64_t generations = *wholeNumber(fields[COLUMN_GENERATIONS], true);
  if (generation < 1 || round < 1 || round > rounds || generation > generations)
    return std::nullopt;
  // Each strategy's living in the census class that counts them.
  CensusCounts census{};
  int64_t living = 0;
  for (const StrategyRow& row : STRATEGIES) {
    const int64_t alive = measure(places.alive[strategyIndex(row.strategy)]);
    census[strategyIndex(row.countedAs)] += alive;
    living += alive;
  }
  RowFacts facts;
  facts.run = static_cast<uint32_t>(*wholeNumber(fields[COLUMN_RUN]));
  facts.place = generation * (rounds + 1) + round;
  facts.before = round == 1 ? (generation - 1) * (rounds + 1) + rounds : facts.place - 1;
  facts.first = generation == 1 && round == 1;
  facts.closesGeneration = round == rounds;
  facts.holder = classHoldingAll(census);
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
  facts.first = true;
  facts.last = true;
  return facts;
}

// Where the agents table keeps what a reader needs to know where a run ends.
struct AgentsPlaces {
  size_t generation;
  size_t id;
  size_t x;
  size_t y;
  size_t censusClass;
  size_t alive;
};

const AgentsPlaces& agentsPlaces() {
  static const AgentsPlaces places = [] {
    const std::vector<AgentsColumn>& columns = agentsColumns();
    return AgentsPlaces{columnIndex(columns, "generation"),
                        columnIndex(columns, "id"),
                        columnIndex(columns, "x"),
                        columnIndex(columns, "y"),
                        columnIndex(columns, "census_class"),
                        columnIndex(columns, "alive")};
  }();
  return places;
}

// Reads the rows of the agents table one after another: a generation's last
// hunter closes it, with the living of its rows counted as they pass.
class AgentsRowReader {
 public:
  std::optional<RowFacts> operator()(std::string_view line) {
    const std::vector<std::string_view> fields = fieldsOf(line);
    const std::optional<std::span<const std::string_view>> measures =
        measuresOf(fields, agentsColumns());
    if (!measures) return std::nullopt;
    const AgentsPlaces& places = agentsPlaces();
    const auto measure = [&](size_t place) { return *wholeNumber((*measures)[place]); };
    const auto parameter = [&](int column) { return *wholeNumber(fields[column], true); };
    const int64_t generation = measure(places.generation);
    const int64_t id = measure(places.id);
    const int64_t hunters = parameter(COLUMN_HUNTERS);
    if (generation < 1 || generation > parameter(COLUMN_GENERATIONS) || id >= hunters ||
        measure(places.x) >= parameter(COLUMN_WIDTH) ||
        measure(places.y) >= parameter(COLUMN_HEIGHT)) {
      return std::nullopt;
    }
    if (id == 0) living_ = {};
    if ((*measures)[places.alive] == "1") {
      const std::string_view censusClass = (*measures)[places.censusClass];
      for (size_t c = 0; c < CENSUS_CLASSES.size(); ++c) {
        if (censusClass == CENSUS_CLASSES[c].name()) ++living_[c];
      }
    }
    RowFacts facts;
    facts.run = static_cast<uint32_t>(*wholeNumber(fields[COLUMN_RUN]));
    facts.place = (generation - 1) * hunters + id + 1;
    facts.before = facts.place - 1;
    facts.first = facts.place == 1;
    int64_t living = 0;
    for (const int64_t count : living_) living += count;
    facts.closesGeneration = id == hunters - 1;
    facts.holder = classHoldingAll(living_);
    facts.last =
        facts.closesGeneration && (generation == parameter(COLUMN_GENERATIONS) || living == 0);
    return facts;
  }

 private:
  CensusCounts living_{};  // of the generation's rows so far, by census class
};

// The length of the run's identity columns at the start of `line`.
size_t runColumnsLength(std::string_view line) {
  size_t at = 0;
  for (int comma = 0; comma < RUN_COLUMN_COUNT; ++comma) at = line.find(',', at) + 1;
  return at;
}

TableScanEnd scanRows(std::istream& table, const std::string& header,
                      const std::function<std::optional<RowFacts>(std::string_view)>& read,
                      const std::function<void(const RunBlock&)>& visit, RunEnding ending) {
  TableScanEnd scan;
  std::string line;
  if (!std::getline(table, line) || table.eof()) return scan;
  scan.headerMatches = line == header;
  if (!scan.headerMatches) return scan;
  uint64_t offset = line.size() + 1;
  int64_t lineNumber = 1;
  std::optional<RunBlock> block;
  int64_t lastPlace = 0;
  FixationStreak streak;
  while (std::getline(table, line)) {
    ++lineNumber;
    const std::optional<RowFacts> row = table.eof() ? std::nullopt : read(line);
    if (!row) {
      scan.firstBadLine = lineNumber;
      break;
    }
    const std::string_view runColumns = std::string_view(line).substr(0, runColumnsLength(line));
    const bool continuing = block && !block->complete && block->runColumns == runColumns &&
                            !row->first && row->before == lastPlace;
    if (!continuing) {
      if (!row->first) {
        scan.firstBadLine = lineNumber;
        break;
      }
      if (block) visit(*block);
      block = RunBlock{row->run, offset, 0, std::string(runColumns), false};
      streak = {};
    }
    block->length += line.size() + 1;
    if (row->closesGeneration) streak.add(row->holder);
    block->complete = row->last || (row->closesGeneration && streak.endsRun(ending));
    lastPlace = row->place;
    offset += line.size() + 1;
  }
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
    case TableKind::Agents:
      return AGENTS_HEADER;
    case TableKind::Census:
      break;
  }
  return CENSUS_HEADER;
}

std::optional<TableKind> kindOfHeader(std::string_view header) {
  for (const TableKind kind :
       {TableKind::Census, TableKind::Rounds, TableKind::Runs, TableKind::Agents}) {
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
    case TableKind::Agents:
      return scanRows(table, AGENTS_HEADER, AgentsRowReader(), visit, ending);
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
    case TableKind::Agents:
      return std::make_unique<AgentsTable>(label, rows);
    case TableKind::Census:
      break;
  }
  return std::make_unique<CensusTable>(label, rows);
}

EndRule endRuleOf(RunEnding ending) {
  if (!ending.atFixation()) return nullptr;
  return [ending, streak = FixationStreak()](const GenerationStats& closing) mutable {
    streak.add(classHoldingAll(closingAliveOf(closing)));
    return streak.endsRun(ending);
  };
}

std::string tableName(TableKind kind) {
  constexpr std::array<const char*, 4> NAMES{"census table", "rounds table", "runs table",
                                             "agents table"};
  return NAMES[static_cast<size_t>(kind)];
}

TableScanEnd scanTableFileOf(TableKind kind, const std::filesystem::path& file,
                             const std::function<void(const RunBlock&)>& visit, RunEnding ending) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open() || std::filesystem::is_directory(file)) {
    throw UsageError("cannot read table " + file.string());
  }
  return scanTableOf(kind, in, visit, ending);
}

}  // namespace hunters
