/*
 * Builds the rounds table. Its columns are made once from the round measures. RoundsTable, as a
 * run observer, hands every event to a RoundFactsRecorder. At each round's end it writes into the
 * shared RowSpool one CSV row: the run's own columns, then each column's value read from the
 * recorded facts. runStarted must come first, because it sets the run's columns text that every
 * row of the run begins with.
 */
#include "lab/tables/rounds_table.h"

namespace hunters {

namespace {

// The rounds table's columns are the measures of a round, which say what a
// reader accepts of each.
std::vector<RoundsColumn> makeColumns() {
  std::vector<RoundsColumn> columns;
  for (const RoundMeasure& measure : roundMeasures()) {
    columns.push_back({measure.name,
                       measure.mayBeNegative ? ColumnType::Integer : ColumnType::Count,
                       measure.value});
  }
  return columns;
}

}  // namespace

const std::vector<RoundsColumn>& roundsColumns() {
  // Built on the first call and shared after it, so ROUNDS_HEADER and every row follow one column
  // order.
  static const std::vector<RoundsColumn> columns = makeColumns();
  return columns;
}

const std::string ROUNDS_HEADER = headerWith(runColumnsHeader(), roundsColumns());

void RoundsTable::runStarted(const RunParameters& parameters, uint32_t seed, const World& world) {
  runColumns_ = runColumnsText(label_, seed, parameters);
  facts_.runStarted(parameters, seed, world);
}

void RoundsTable::generationSetUp(int32_t generation, SetUpStage stage, const World& world) {
  facts_.generationSetUp(generation, stage, world);
}

void RoundsTable::roundStarted(int32_t generation, int32_t round) {
  facts_.roundStarted(generation, round);
}

void RoundsTable::encounter(const Encounter& encounter) { facts_.encounter(encounter); }

void RoundsTable::roundEnded(int32_t generation, int32_t round, const World& world) {
  facts_.roundEnded(generation, round, world);
  // row_ is reused from round to round, which keeps its buffer instead of allocating a new string
  // per row.
  row_ = runColumns_;
  for (const RoundsColumn& column : roundsColumns()) {
    appendNumber(row_, column.value(facts_.facts()));
    row_ += ',';
  }
  // The comma after the last value becomes the row's newline.
  row_.back() = '\n';
  rows_.append(row_);
}

}  // namespace hunters
