#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "agents/reproduction.h"
#include "agents/strategy.h"
#include "lab/tables/row_spool.h"
#include "lab/tables/table_columns.h"
#include "model/run_observer.h"
#include "model/world.h"
#include "output/census_rows.h"

namespace hunters {

// The two survivors a hunter was born of.
struct Parents {
  int32_t first = 0;
  int32_t second = 0;
};

// One hunter at the end of a generation, as the agents table tells it.
struct AgentFacts {
  int32_t generation = 0;
  int32_t id = 0;
  const Hunter* hunter = nullptr;
  // Born at the start of the generation: of whom. None for the hunters of the
  // first generation and for those that lived through the one before.
  std::optional<Parents> parents;
};

// One column of the agents table after the run's own: its name, what it
// holds, and how its value is written at the end of a row.
struct AgentsColumn {
  std::string name;
  ColumnType type;
  void (*append)(std::string& row, const AgentFacts& facts);
};

// The agents table's columns after the run's own, in order: one CSV row per
// run, generation and hunter.
const std::vector<AgentsColumn>& agentsColumns();

extern const std::string AGENTS_HEADER;  // without its newline

// Adds to `rows` a row for each hunter of `world` at the end of `generation`,
// in the order of their ids, each beginning with `runColumns` (the run's own
// columns and their trailing comma, as runColumnsText writes them).
// `parents` holds, by id, the parents of those born at the start of the
// generation; it may be empty when none was.
void appendAgentRows(std::string& rows, std::string_view runColumns, int32_t generation,
                     const World& world, std::span<const std::optional<Parents>> parents);

// Adds the rows of one run to `rows`: every hunter at the end of every
// generation, after the closing census and before the dead are reborn.
class AgentsTable final : public RunObserver {
 public:
  AgentsTable(RunLabel label, RowSpool& rows) : label_(label), rows_(rows) {}

  void runStarted(const RunParameters& parameters, uint32_t seed, const World& world) override;
  void roundEnded(int32_t generation, int32_t round, const World& world) override;
  void closingCensus(int32_t generation, const GenerationStats& stats) override;
  void reproduced(int32_t generation, std::span<const Birth> births) override;

 private:
  RunLabel label_;
  RowSpool& rows_;
  std::string runColumns_;
  std::string generationRows_;
  const World* world_ = nullptr;
  // By id: the parents of those born for the next generation.
  std::vector<std::optional<Parents>> parents_;
};

}  // namespace hunters
