// What the lab's charts say of a table, before gnuplot draws anything: the
// runs behind every point, the runs that died out, and the interval.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "lab/tables/census_table.h"
#include "lab/charts/outcome_chart.h"
#include "lab/charts/strategy_chart.h"
#include "support/test_files.h"

namespace hunters {

namespace {

// A row of run `run` (attack_cost `cost`, two generations) at `generation`,
// with the living of each strategy at its end; 4 hunters in all.
std::string row(int run, int cost, int generation, int attacking, int sharing, int hoarding) {
  const int alive = attacking + sharing + hoarding;
  return std::to_string(run) + ",0,99,5,5,4,0,1,1,1," + std::to_string(cost) + ",0,0,0,1,1,2,2," +
         std::to_string(generation) + ",4,0,0," + std::to_string(attacking) + ",0," +
         std::to_string(sharing) + ",0," + std::to_string(hoarding) + "," +
         std::to_string(4 - alive) + ",0,0,0,0," + std::to_string(alive * 25) + "\n";
}

std::filesystem::path tableOf(const TemporaryDirectory& directory, const std::string& rows) {
  const std::filesystem::path table = directory.path() / "table.csv";
  writeFile(table, CENSUS_HEADER + "\n" + rows);
  return table;
}

}  // namespace

// Four replicates of which three die out: the survivor alone is behind the
// shares, and the panel says so, point by point.
TEST(StrategyChart, CountsTheRunsBehindEachPointAndThoseThatDiedOut) {
  const TemporaryDirectory directory;
  const std::string rows = row(0, 3, 1, 1, 1, 0) + row(0, 3, 2, 0, 0, 0) +  // dies in 2
                           row(1, 3, 1, 0, 0, 0) +                          // dies in 1
                           row(2, 3, 1, 2, 0, 0) + row(2, 3, 2, 0, 0, 0) +  // dies in 2
                           row(3, 3, 1, 0, 1, 3) + row(3, 3, 2, 0, 2, 2);   // lives
  const std::vector<ChartPanel> panels = chartPanels(tableOf(directory, rows));
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].title, "all runs: 4 runs, 3 died out");
  ASSERT_EQ(panels[0].points.size(), 2u);
  EXPECT_EQ(panels[0].points[0].runsAlive, 3);
  EXPECT_EQ(panels[0].points[1].runsAlive, 1);
  // Generation 1: attacking 50 %, 100 % and 0 % of the living in the three runs alive.
  EXPECT_DOUBLE_EQ(panels[0].points[0].strategies[0].mean, 50.0);
  EXPECT_DOUBLE_EQ(panels[0].points[0].strategies[0].highest, 100.0);
  EXPECT_DOUBLE_EQ(panels[0].points[1].strategies[1].mean, 50.0);
}

TEST(OutcomeChart, TheIntervalUsesStudentsTForFewReplicates) {
  EXPECT_EQ(intervalFactor(1), 0.0);
  EXPECT_NEAR(intervalFactor(2), 12.706, 1e-9);
  EXPECT_NEAR(intervalFactor(6), 2.571, 1e-9);
  EXPECT_NEAR(intervalFactor(31), 2.042, 1e-9);
  EXPECT_NEAR(intervalFactor(32), 1.96, 1e-9);
}

// The last row of each run, by attack_cost: shares over the runs with anyone
// alive, with their interval, and the runs that died out apart.
TEST(OutcomeChart, SumsUpHowTheRunsEndForEachValue) {
  const TemporaryDirectory directory;
  const std::string rows = row(0, 0, 1, 4, 0, 0) + row(0, 0, 2, 4, 0, 0) +  // all attacking
                           row(1, 0, 1, 2, 2, 0) + row(1, 0, 2, 2, 2, 0) +  // half
                           row(2, 0, 1, 1, 0, 0) + row(2, 0, 2, 0, 0, 0) +  // died out
                           row(3, 5, 1, 0, 4, 0) + row(3, 5, 2, 0, 1, 1);   // half sharing
  const std::filesystem::path table = tableOf(directory, rows);
  const std::vector<OutcomePanel> panels = outcomePanels(table, "attack_cost");
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].title, "all runs: 4 runs, 1 died out");
  ASSERT_EQ(panels[0].points.size(), 2u);
  const OutcomePoint& free = panels[0].points[0];
  EXPECT_EQ(free.x, 0);
  EXPECT_EQ(free.runs, 3);
  EXPECT_EQ(free.diedOut, 1);
  // Attacking: 100 % and 50 %; mean 75, standard error 25, t for 1 degree of freedom.
  EXPECT_DOUBLE_EQ(free.shares[0].mean, 75.0);
  EXPECT_NEAR(free.shares[0].high, 100.0, 1e-9) << "clipped at 100";
  EXPECT_NEAR(free.shares[0].low, 0.0, 1e-9) << "clipped at 0";
  EXPECT_DOUBLE_EQ(free.shares[1].mean, 25.0);
  const OutcomePoint& costly = panels[0].points[1];
  EXPECT_EQ(costly.runs, 1);
  EXPECT_DOUBLE_EQ(costly.shares[1].mean, 50.0);
  EXPECT_DOUBLE_EQ(costly.shares[1].low, 50.0) << "one run: no interval";

  EXPECT_THROW(outcomePanels(table, "vision"), UsageError);
  EXPECT_THROW(outcomePanels(table, "atack_cost"), UsageError);
}

}  // namespace hunters
