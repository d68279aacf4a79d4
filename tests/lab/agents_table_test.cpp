/*
 * Runs the simulation under three seeds, with parameters under which many hunters die, and feeds
 * two observers at once: an AgentsTable that spools one row per hunter, and an observer that
 * records each generation's closing census. The spooled text is parsed back, checking every
 * field's type against the declared agent columns. The rows are then checked three ways: as a grid
 * of generations by hunter ids, as per-class living counts equal to the recorded census, and for
 * parents that are named only for newborns and are always survivors of the generation before.
 */
#include "lab/tables/agents_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lab/tables/census_file.h"
#include "model/simulation.h"
#include "support/run_parameters.h"

namespace hunters {
namespace {

// Hears each generation's closing census, as the census table takes it.
class ClosingCensuses final : public RunObserver {
 public:
  void closingCensus(int32_t, const GenerationStats& stats) override {
    living.push_back(closingAliveOf(stats));
  }
  std::vector<CensusCounts> living;
};

struct AgentRow {
  int64_t generation;
  int64_t id;
  std::string censusClass;
  bool alive;
  std::string firstParent;
  std::string secondParent;
};

std::vector<AgentRow> agentRows(const std::string& text) {
  const std::vector<AgentsColumn>& columns = agentsColumns();
  const auto at = [&](const std::vector<std::string_view>& fields, std::string_view name) {
    // Each line begins with RUN_COLUMN_COUNT run columns, so a named agent column's field sits at
    // that count plus the column's index in agentsColumns().
    return std::string(fields[RUN_COLUMN_COUNT + columnIndex(columns, name)]);
  };
  std::vector<AgentRow> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string_view> fields = fieldsOf(line);
    EXPECT_EQ(fields.size(), RUN_COLUMN_COUNT + columns.size()) << line;
    for (size_t c = 0; c < columns.size(); ++c) {
      EXPECT_TRUE(holdsValueOf(columns[c].type, fields[RUN_COLUMN_COUNT + c]))
          << columns[c].name << " in " << line;
    }
    // Only the exact text "1" counts as alive. Any other value reads as dead.
    rows.push_back({std::stoll(at(fields, "generation")), std::stoll(at(fields, "id")),
                    at(fields, "census_class"), at(fields, "alive") == "1",
                    at(fields, "first_parent"), at(fields, "second_parent")});
  }
  return rows;
}

// Hungry enough that many die each generation, so that many are born.
TEST(AgentsTable, AgreesWithTheCensusAndNamesTheParentsOfTheNewborn) {
  for (const uint32_t seed : {1u, 7u, 2024u}) {
    SCOPED_TRACE(seed);
    const RunParameters p = answered({20, 10, 60, 30, 2, 3, 1, 1, 0, 1, 0, 3, 20, 5, 6, 0});
    RowSpool spool;
    AgentsTable agents({3, 1}, spool);
    ClosingCensuses censuses;
    RunObservers both{&agents, &censuses};
    const RunEnd end = runSimulation(p, seed, both);
    std::ostringstream text;
    ASSERT_TRUE(spool.copyTo(text));
    const std::vector<AgentRow> rows = agentRows(text.str());
    // There is one row per hunter for every generation run; for example, 5 generations of 20
    // hunters give 100 rows.
    ASSERT_EQ(rows.size(), static_cast<size_t>(end.generationsRun * p.hunterCount));

    // By generation: the living by census class, and who was alive at its end.
    std::map<int64_t, CensusCounts> living;
    std::map<int64_t, std::set<int64_t>> survivors;
    for (size_t r = 0; r < rows.size(); ++r) {
      const AgentRow& row = rows[r];
      // Rows come in generation order from 1, with ids 0 to hunterCount-1 within each; with 20
      // hunters, row 45 is generation 45/20+1 = 3, id 45%20 = 5.
      EXPECT_EQ(row.generation, static_cast<int64_t>(r) / p.hunterCount + 1);
      EXPECT_EQ(row.id, static_cast<int64_t>(r) % p.hunterCount);
      // Indexing the map creates zero counts for every generation, so a generation in which nobody
      // lived still has an entry to compare.
      living[row.generation];
      if (!row.alive) continue;
      survivors[row.generation].insert(row.id);
      for (size_t c = 0; c < CENSUS_CLASSES.size(); ++c) {
        if (row.censusClass == CENSUS_CLASSES[c].name()) ++living[row.generation][c];
      }
    }
    for (int64_t g = 1; g <= end.generationsRun; ++g) {
      // The recorded censuses are indexed from 0, so generation g sits at g - 1.
      EXPECT_EQ(living[g], censuses.living[static_cast<size_t>(g - 1)]) << "generation " << g;
    }

    // Born at a generation's start: exactly those dead at the end of the one
    // before, each of two of its survivors.
    int64_t born = 0;
    for (const AgentRow& row : rows) {
      // Generation 1 has no parents; later, an id missing from the previous generation's survivors
      // marks a hunter born into a dead one's id.
      const bool newborn = row.generation > 1 && survivors[row.generation - 1].count(row.id) == 0;
      EXPECT_EQ(!row.firstParent.empty(), newborn) << row.generation << " " << row.id;
      EXPECT_EQ(!row.secondParent.empty(), newborn) << row.generation << " " << row.id;
      if (!newborn) continue;
      ++born;
      for (const std::string& parent : {row.firstParent, row.secondParent}) {
        // Each parent field must parse as an id that survived the previous generation.
        EXPECT_EQ(survivors[row.generation - 1].count(std::stoll(parent)), 1u) << parent;
      }
    }
    // Without a birth, the parent checks above would pass without testing anything.
    EXPECT_GT(born, 0) << "a run in which nobody was born shows no parents";
  }
}

}  // namespace
}  // namespace hunters
