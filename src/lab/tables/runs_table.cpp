/*
 * Builds the runs table, one CSV row per run. RunsTable clears its RunFacts at runStarted and
 * updates them at each closing census. It tracks the latest census, the class in the lead and when
 * the lead last changed, and the first fixation. At runEnded it writes the run's own columns, then
 * each column's text of those facts, into the RowSpool. The column list is made once: five fixed
 * columns, one share column per census class, then last_majority_change.
 */
#include "lab/tables/runs_table.h"

#include <algorithm>

#include "lab/tables/census_file.h"
#include "output/census_columns.h"

namespace hunters {

namespace {

// An absent value is written as an empty field, which OptionalCount columns accept.
std::string countOrNothing(int32_t value, bool given) { return given ? std::to_string(value) : ""; }

// The census class with strictly more living hunters than each other; none
// on a tie at the top or when nobody lives.
std::optional<size_t> majorityOf(const GenerationStats& stats) {
  const CensusCounts living = closingAliveOf(stats);
  const auto most = std::max_element(living.begin(), living.end());
  // Living {3, 3, 1} ties at the top and gives none. {0, 0, 0} gives none. {1, 4, 2} gives class
  // 1.
  if (*most == 0 || std::count(living.begin(), living.end(), *most) > 1) return std::nullopt;
  return static_cast<size_t>(most - living.begin());
}

std::vector<RunsColumn> makeColumns() {
  using Type = ColumnType;
  std::vector<RunsColumn> columns{
      {"generations_run", Type::Count,
       [](const RunFacts& f) { return std::to_string(f.generationsRun); }},
      {"extinct", Type::Flag, [](const RunFacts& f) { return std::string(f.extinct ? "1" : "0"); }},
      {"extinct_generation", Type::OptionalCount,
       [](const RunFacts& f) { return countOrNothing(f.generationsRun, f.extinct); }},
      {"fixation_generation", Type::OptionalCount,
       [](const RunFacts& f) {
         // A fixation generation of 0 stands for none, as RunFacts defines it.
         return countOrNothing(f.fixationGeneration, f.fixationGeneration != 0);
       }},
      {"fixed_strategy", Type::Strategy,
       [](const RunFacts& f) {
         return std::string(f.fixedClass ? CENSUS_CLASSES[*f.fixedClass].name() : "");
       }},
  };
  for (size_t c = 0; c < CENSUS_CLASSES.size(); ++c) {
    columns.push_back(
        {std::string("share_") + CENSUS_CLASSES[c].name(), Type::Share, [c](const RunFacts& f) {
           // Shares come from the last closing census. With no survivors the field stays empty
           // rather than dividing by zero.
           const int32_t survivors = f.last.survivors();
           if (survivors == 0) return std::string();
           return shortestText(static_cast<double>(f.last.*CENSUS_CLASSES[c].alive) /
                               static_cast<double>(survivors));
         }});
  }
  columns.push_back({"last_majority_change", Type::OptionalCount, [](const RunFacts& f) {
                       return countOrNothing(f.lastMajorityChange, f.lastMajorityChange != 0);
                     }});
  return columns;
}

}  // namespace

const std::vector<RunsColumn>& runsColumns() {
  static const std::vector<RunsColumn> columns = makeColumns();
  return columns;
}

const std::string RUNS_HEADER = headerWith(runColumnsHeader(), runsColumns());

void RunsTable::runStarted(const RunParameters& parameters, uint32_t seed, const World&) {
  runColumns_ = runColumnsText(label_, seed, parameters);
  facts_ = {};
}

void RunsTable::closingCensus(int32_t generation, const GenerationStats& stats) {
  facts_.last = stats;
  // A tie or a generation nobody survived keeps the lead where it was.
  if (const std::optional<size_t> leader = majorityOf(stats)) {
    // The first leader is recorded without counting as a change. Leaders A in generation 1, a tie
    // in 2 and B in 3 make generation 3 the last change.
    if (facts_.majority && facts_.majority != leader) facts_.lastMajorityChange = generation;
    facts_.majority = leader;
  }
  // Fixation is recorded once, at its first generation, and later censuses leave it alone.
  if (facts_.fixationGeneration != 0 || !oneStrategyHoldsAll(closingAliveOf(stats))) return;
  for (size_t c = 0; c < CENSUS_CLASSES.size(); ++c) {
    // Skips every class whose living are not all the survivors.
    if (stats.*CENSUS_CLASSES[c].alive != stats.survivors()) continue;
    facts_.fixationGeneration = generation;
    facts_.fixedClass = c;
  }
}

void RunsTable::runEnded(const RunEnd& end) {
  // generationsRun and extinct are known only at the run's end, so they are filled in here, just
  // before the columns read them.
  facts_.generationsRun = end.generationsRun;
  facts_.extinct = end.extinct;
  std::string row = runColumns_;
  for (const RunsColumn& column : runsColumns()) row += column.text(facts_) + ',';
  // The trailing comma becomes the row's newline.
  row.back() = '\n';
  rows_.append(row);
}

}  // namespace hunters
