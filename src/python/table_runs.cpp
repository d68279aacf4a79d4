/*
 * Describes the module's tables and runs a simulation that writes them. columnsOf builds each
 * table's columns from the run's own (run, repetition, seed and every named parameter) plus the
 * lab's list for that table. It names each column's kind in the words tableColumns reads back.
 * runIntoTables attaches one writer for each requested table, each spooling rows, and after the
 * run puts each table's header before its spool to form the CSV text.
 */
#include "python/table_runs.h"

#include <memory>
#include <sstream>

#include "core/parameter_table.h"
#include "lab/tables/agents_table.h"
#include "lab/tables/rounds_table.h"
#include "lab/tables/row_spool.h"
#include "lab/tables/runs_table.h"
#include "output/census_columns.h"

namespace hunters {

namespace {

// Both strategy types map to "strategy", and the return after the switch also covers any value the
// switch does not list.
const char* holdsOf(ColumnType type) {
  switch (type) {
    case ColumnType::Count:
      return "count";
    case ColumnType::Integer:
      return "integer";
    case ColumnType::OptionalCount:
      return "optional_count";
    case ColumnType::Flag:
      return "flag";
    case ColumnType::Share:
      return "share";
    case ColumnType::Strategy:
    case ColumnType::HunterStrategy:
      break;
  }
  return "strategy";
}

// A table's columns after the run's own, from the lab's list of them.
template <class Columns>
void addColumns(std::vector<ColumnKind>& kinds, const Columns& columns) {
  for (const auto& column : columns) kinds.push_back({column.name, holdsOf(column.type)});
}

}  // namespace

const std::vector<ModuleTable>& moduleTables() {
  static const std::vector<ModuleTable> tables{
      {"census", TableKind::Census},
      {"rounds", TableKind::Rounds},
      {"runs", TableKind::Runs},
      {"agents", TableKind::Agents},
  };
  return tables;
}

std::vector<ColumnKind> columnsOf(TableKind kind) {
  // run, repetition and seed lead every table, then one integer column for each named parameter,
  // in that table's order.
  std::vector<ColumnKind> columns{{"run", "count"}, {"repetition", "count"}, {"seed", "count"}};
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    columns.push_back({parameter.name, "integer"});
  }
  switch (kind) {
    case TableKind::Rounds:
      addColumns(columns, roundsColumns());
      break;
    case TableKind::Runs:
      addColumns(columns, runsColumns());
      break;
    case TableKind::Agents:
      addColumns(columns, agentsColumns());
      break;
    case TableKind::Census:
      for (const CensusColumn& column : CENSUS_COLUMNS) {
        columns.push_back(
            {column.name, column.source == CensusColumn::Source::SurvivalRate ? "rate" : "count"});
      }
      break;
  }
  return columns;
}

RunTables runIntoTables(const RunParameters& parameters, uint32_t seed,
                        const std::vector<TableKind>& kinds, RunEnding ending, RunObserver& extra,
                        const StopRequest& stopRequested) {
  std::vector<RowSpool> rows(kinds.size());
  std::vector<std::unique_ptr<RunObserver>> writers;
  RunObservers observers;
  for (size_t t = 0; t < kinds.size(); ++t) {
    // Each writer fills the spool at its own index, so rows[t] holds table kinds[t]; a default
    // RunLabel labels this single run.
    writers.push_back(tableWriter(kinds[t], RunLabel{}, rows[t]));
    observers.add(*writers.back());
  }
  // extra hears the same events as the table writers.
  observers.add(extra);
  RunTables tables;
  tables.stopped =
      runSimulation(parameters, seed, observers, stopRequested, endRuleOf(ending)).stopped;
  // A stopped run returns no texts, only the stopped flag.
  if (tables.stopped) return tables;
  for (size_t t = 0; t < kinds.size(); ++t) {
    std::ostringstream text;
    text << headerOf(kinds[t]) << '\n';
    rows[t].copyTo(text);
    tables.texts.push_back(text.str());
  }
  return tables;
}

}  // namespace hunters
