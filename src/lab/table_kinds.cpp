/*
 * Reads and describes the three kinds of table: their headers, names and row writers, and scans of
 * an existing table. A scan checks the header, validates each row for its kind and groups
 * consecutive rows of one run into RunBlocks, each with its byte offset, length and identity text.
 * visit is called once per block, and scanning stops at the first bad line. Rounds tables have a
 * row per round, runs tables one row per run, and census tables are scanned by scanTable.
 * endRuleOf gives the rule that ends a run at fixation.
 */
#include "lab/table_kinds.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <vector>

#include "lab/census_table.h"
#include "lab/rounds_table.h"
#include "lab/runs_table.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

constexpr int ROUNDS_FIELDS = RUN_COLUMN_COUNT + 14;
constexpr int RUNS_FIELDS = RUN_COLUMN_COUNT + 8;
constexpr int COLUMN_ROUNDS = parameterColumn("rounds");

// Splits on every comma with no quoting: "a,,b" gives three fields, and a trailing comma gives an
// empty last field.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// A whole number as the tables write it: digits, with a minus sign only where allowed.
std::optional<int64_t> wholeNumber(std::string_view text, bool signedAllowed = false) {
  // The first-character check refuses a '+', spaces, and any '-' where no sign is allowed.
  // from_chars must then use the whole text: "-5" passes only when signed, while "--5", "5x" and
  // values beyond int64 give nothing.
  const bool negative = signedAllowed && text.starts_with('-');
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The run's own columns: run, repetition, seed and the fifteen parameters.
std::optional<std::vector<int64_t>> runColumnsOf(const std::vector<std::string_view>& fields) {
  std::vector<int64_t> values;
  // Callers check the field count first, so every run column exists. Run and seed may go up to
  // UINT32_MAX and the rest up to INT32_MAX; only parameter columns may be negative.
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
  int64_t place = 0;   // generation × (rounds + 1) + round, or 0 for a runs row
  bool first = false;  // the run's first row
  bool last = false;   // the run's last row
  // A place is generation × (rounds + 1) + round, with round 1 to rounds. With 3 rounds,
  // generation 2 round 1 is place 9, and the row before it must be generation 1 round 3, place 7;
  // generation 2 round 2 (place 10) must follow place 9.
  bool continues(int64_t previous, int64_t rounds) const {
    const int64_t generation = place / (rounds + 1);
    const int64_t round = place % (rounds + 1);
    const int64_t before = round == 1 ? (generation - 1) * (rounds + 1) + rounds : place - 1;
    return previous == before;
  }
};

std::optional<RowFacts> roundsRow(std::string_view line, RunEnding ending) {
  const std::vector<std::string_view> fields = fieldsOf(line);
  if (fields.size() != ROUNDS_FIELDS) return std::nullopt;
  const std::optional<std::vector<int64_t>> run = runColumnsOf(fields);
  if (!run) return std::nullopt;
  std::vector<int64_t> measures;
  for (size_t field = RUN_COLUMN_COUNT; field < fields.size(); ++field) {
    // The food taken is half of what the loser held, which may be less than nothing.
    const bool food = field == RUN_COLUMN_COUNT + 10 || field == RUN_COLUMN_COUNT + 13;
    const std::optional<int64_t> value = wholeNumber(fields[field], food);
    if (!value) return std::nullopt;
    measures.push_back(*value);
  }
  const int64_t generation = measures[0];
  const int64_t round = measures[1];
  const int64_t rounds = (*run)[COLUMN_ROUNDS];
  const int64_t generations = (*run)[COLUMN_GENERATIONS];
  // The generation and round must lie within the run's own rounds and generations parameters.
  if (generation < 1 || round < 1 || round > rounds || generation > generations)
    return std::nullopt;
  const int64_t living = measures[2] + measures[3] + measures[4] + measures[5];
  RowFacts facts;
  facts.run = static_cast<uint32_t>((*run)[COLUMN_RUN]);
  facts.place = generation * (rounds + 1) + round;
  facts.first = generation == 1 && round == 1;
  // The census counts the undecided with the hoarders.
  const bool fixed = ending == RunEnding::Fixation &&
                     oneStrategyHoldsAll(measures[2], measures[3], measures[4] + measures[5]);
  // A run's last row ends its final round, in the last generation, in a generation with nobody
  // living, or, under fixation, when one strategy holds all.
  facts.last = round == rounds && (generation == generations || living == 0 || fixed);
  return facts;
}

// An empty share is allowed. Otherwise the text must start with a digit, parse whole, be finite
// and be at most 1: "0.25" passes, while ".5", "-0" and "1.5" fail.
bool isShare(std::string_view text) {
  if (text.empty()) return true;
  if (text.front() < '0' || text.front() > '9') return false;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
         value <= 1.0;
}

std::optional<RowFacts> runsRow(std::string_view line) {
  const std::vector<std::string_view> fields = fieldsOf(line);
  if (fields.size() != RUNS_FIELDS) return std::nullopt;
  const std::optional<std::vector<int64_t>> run = runColumnsOf(fields);
  if (!run) return std::nullopt;
  const auto field = [&](int offset) {
    return fields[static_cast<size_t>(RUN_COLUMN_COUNT + offset)];
  };
  const std::optional<int64_t> generationsRun = wholeNumber(field(0));
  const bool extinct = field(1) == "1";
  const bool fixed = !field(3).empty();
  const bool strategy = field(4) == "attacking" || field(4) == "sharing" || field(4) == "hoarding";
  // Extinct must be "1" or "0", and field 2 is filled exactly when the run is extinct, then as a
  // whole number. Field 3 is filled exactly when field 4 names a strategy, and then field 3 must
  // also be a whole number. The last three fields must be shares.
  const bool sound = generationsRun && (extinct || field(1) == "0") &&
                     (field(2).empty() != extinct) && (!extinct || wholeNumber(field(2))) &&
                     (!fixed || wholeNumber(field(3))) && (fixed == strategy) &&
                     (fixed || field(4).empty()) && isShare(field(5)) && isShare(field(6)) &&
                     isShare(field(7));
  if (!sound) return std::nullopt;
  RowFacts facts;
  facts.run = static_cast<uint32_t>((*run)[COLUMN_RUN]);
  // A runs row is its run's only row, so it both opens and closes its block.
  facts.first = true;
  facts.last = true;
  return facts;
}

// The length of the run's identity columns at the start of `line`.
size_t runColumnsLength(std::string_view line) {
  size_t at = 0;
  // The position just past the last run column's comma, so the identity text keeps that comma:
  // with two columns, "a,b,c" gives 4. Rows reach this only after their field count is checked, so
  // every comma is found.
  for (int comma = 0; comma < RUN_COLUMN_COUNT; ++comma) at = line.find(',', at) + 1;
  return at;
}

TableScanEnd scanRows(std::istream& table, const std::string& header,
                      const std::function<std::optional<RowFacts>(std::string_view)>& read,
                      const std::function<void(const RunBlock&)>& visit) {
  TableScanEnd scan;
  std::string line;
  // A missing header, or a header not followed by a newline, returns the scan as it is, with no
  // rows visited.
  if (!std::getline(table, line) || table.eof()) return scan;
  scan.headerMatches = line == header;
  if (!scan.headerMatches) return scan;
  // Offsets count bytes from the file's start: the header's length plus its newline.
  uint64_t offset = line.size() + 1;
  int64_t lineNumber = 1;
  std::optional<RunBlock> block;
  int64_t lastPlace = 0;
  int64_t rounds = 0;
  while (std::getline(table, line)) {
    ++lineNumber;
    // A last line with no newline after it may be partly written, so it counts as a bad line.
    const std::optional<RowFacts> row = table.eof() ? std::nullopt : read(line);
    if (!row) {
      scan.firstBadLine = lineNumber;
      break;
    }
    const std::string_view runColumns = std::string_view(line).substr(0, runColumnsLength(line));
    // A row continues the open block only when that block is not yet complete, the identity text
    // is the same, the row is not a first row, and its place follows the previous one.
    const bool continuing = block && !block->complete && block->runColumns == runColumns &&
                            !row->first && row->continues(lastPlace, rounds);
    if (!continuing) {
      // A row that cannot continue a block and cannot open one stops the scan; the block built so
      // far is still visited below.
      if (!row->first) {
        scan.firstBadLine = lineNumber;
        break;
      }
      if (block) visit(*block);
      block = RunBlock{row->run, offset, 0, std::string(runColumns), false};
      // The run's rounds value is kept for continues; runs rows always open a new block, so there
      // it goes unused.
      rounds = wholeNumber(fieldsOf(line)[static_cast<size_t>(COLUMN_ROUNDS)], true).value_or(0);
    }
    block->length += line.size() + 1;
    // The block counts as complete only when its latest row is a last row.
    block->complete = row->last;
    lastPlace = row->place;
    offset += line.size() + 1;
  }
  // The final block is visited even when it is incomplete or the scan stopped at a bad line.
  if (block) visit(*block);
  return scan;
}

}  // namespace

// Census is also the fallthrough, so every kind value gets a header.
const std::string& headerOf(TableKind kind) {
  switch (kind) {
    case TableKind::Rounds:
      return ROUNDS_HEADER;
    case TableKind::Runs:
      return RUNS_HEADER;
    case TableKind::Census:
      break;
  }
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
      return scanRows(
          table, ROUNDS_HEADER, [ending](std::string_view line) { return roundsRow(line, ending); },
          visit);
    case TableKind::Runs:
      return scanRows(table, RUNS_HEADER, runsRow, visit);
    case TableKind::Census:
      break;
  }
  // Census tables are scanned by scanTable with its own row rules.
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
  // Generations gets no rule (nullptr). Fixation gets a rule that asks oneStrategyHoldsAll about
  // the closing counts of each generation.
  if (ending == RunEnding::Generations) return nullptr;
  return [](const GenerationStats& closing) {
    return oneStrategyHoldsAll(closing.attackingAlive, closing.sharingAlive, closing.hoardingAlive);
  };
}

std::string tableName(TableKind kind) {
  constexpr std::array<const char*, 3> NAMES{"census table", "rounds table", "runs table"};
  // The names are indexed by the kind's underlying value, so their order follows the enum's order.
  return NAMES[static_cast<size_t>(kind)];
}

TableScanEnd scanTableFileOf(TableKind kind, const std::filesystem::path& file,
                             const std::function<void(const RunBlock&)>& visit, RunEnding ending) {
  std::ifstream in(file, std::ios::binary);
  // On some systems an ifstream can open a directory, so a directory is refused here as unreadable
  // too.
  if (!in.is_open() || std::filesystem::is_directory(file)) {
    throw UsageError("cannot read table " + file.string());
  }
  return scanTableOf(kind, in, visit, ending);
}

}  // namespace hunters
