#include "programs/hunters-explorer/explorer_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/simulation.h"
#include "output/console_map.h"
#include "support/run_parameters.h"

namespace hunters {

namespace {

struct Case {
  const char* what;
  std::array<int32_t, 16> answers;
  uint32_t seed;
};

// From a world of one square to the largest crowded one, through runs that die out.
const Case CASES[]{
    {"one square", {1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 3, 4, 0}, 1},
    {"small, dies out", {20, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0}, 9},
    {"offsets and ties", {12, 5, 40, 20, 3, 5, 1, 0, -3, 4, 2, 2, 4, 4, 6, 0}, 77},
    {"crowded", {75, 22, 1200, 300, 3, 10, 0, 0, 0, 0, 0, 10, 100, 2, 15, 0}, 5},
};

// What hunters draws on a redirected console for the run, map after map.
std::string consoleMaps(const RunParameters& parameters, uint32_t seed) {
  std::ostringstream out;
  Console console{out};
  ConsoleMap map(console, 0);
  runSimulation(parameters, seed, map);
  return out.str();
}

std::array<int32_t, 4> lettersOf(const std::string& rows) {
  std::array<int32_t, 4> counts{};
  for (char symbol : rows) {
    const size_t at = std::string_view("ASHN").find(symbol);
    if (at != std::string_view::npos) ++counts[at];
  }
  return counts;
}

struct Closings final : RunObserver {
  void closingCensus(int32_t generation, const GenerationStats& stats) override {
    generations.push_back(generation);
    survivors.push_back(stats.attackingAlive + stats.sharingAlive + stats.hoardingAlive);
  }
  std::vector<int32_t> generations, survivors;
};

}  // namespace

TEST(ExplorerRun, DrawsTheConsolesMapsAndCountsTheLivingRoundByRound) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.what);
    const RunParameters parameters = answered(c.answers);
    ExplorerRun run(parameters, c.seed);
    EXPECT_EQ(run.generation(), 0);
    EXPECT_EQ(run.round(), 0);
    std::string maps = run.rows();
    int32_t rounds = 0;
    while (run.step()) {
      ++rounds;
      const std::string rows = run.rows();
      maps += rows;
      EXPECT_EQ(run.living(), lettersOf(rows));
      const std::vector<RoundLiving> taken = run.takeRoundLiving();
      ASSERT_EQ(taken.size(), 1u);
      EXPECT_EQ(taken[0].generation, run.generation());
      EXPECT_EQ(taken[0].round, run.round());
      EXPECT_EQ(taken[0].living, run.living());
    }
    EXPECT_TRUE(run.over());
    EXPECT_FALSE(run.step());
    EXPECT_EQ(maps + "\n", consoleMaps(parameters, c.seed));
    EXPECT_GT(rounds, 0);
  }
}

TEST(ExplorerRun, KeepsTheCensusOfEveryClosedGenerationAsTheLabsTable) {
  const RunParameters parameters = answered(CASES[1].answers);
  Closings closings;
  runSimulation(parameters, CASES[1].seed, closings);

  ExplorerRun run(parameters, CASES[1].seed);
  // Half-way through the first generation nothing is closed yet.
  EXPECT_EQ(run.steps(parameters.roundCount / 2), parameters.roundCount / 2);
  EXPECT_TRUE(run.censuses().empty());
  EXPECT_EQ(run.censusTable().find('\n'), run.censusTable().size() - 1);
  while (run.steps(1000) > 0) {
  }
  std::vector<int32_t> generations, survivors;
  for (const GenerationCensus& census : run.censuses()) {
    generations.push_back(census.generation);
    survivors.push_back(census.closing.attackingAlive + census.closing.sharingAlive +
                        census.closing.hoardingAlive);
  }
  EXPECT_EQ(generations, closings.generations);
  EXPECT_EQ(survivors, closings.survivors);

  const std::string table = run.censusTable();
  EXPECT_TRUE(table.starts_with("run,repetition,seed,width,height,hunters,"));
  // A row a generation, each with the run's columns: run 0, repetition 0, the seed, the answers.
  EXPECT_NE(table.find("\n0,0,9,20,8,30,10,2,3,2,1,0,1,0,3,5,6,10,1,"), std::string::npos);
  size_t lines = 0;
  for (char c : table) lines += c == '\n';
  EXPECT_EQ(lines, 1 + closings.generations.size());
  EXPECT_EQ(run.answers(), "20\n8\n30\n10\n2\n3\n2\n1\n0\n1\n0\n3\n5\n6\n10\n0\n");
}

TEST(ExplorerRun, NamesTheFirstValueOutOfItsBounds) {
  const struct {
    std::array<int32_t, 16> answers;
    const char* refusal;
  } cases[]{
      {{20, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0}, ""},
      {{76, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0}, "width must be 1 to 75"},
      {{20, 0, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0}, "height must be 1 to 22"},
      {{20, 8, 161, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0},
       "hunters must be 1 to 160 with this world"},
      {{20, 8, 150, 11, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0},
       "food_cells must be 0 to 10 with this world"},
      {{20, 8, 30, 10, -1, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0}, "food_value must be 0 or more"},
      {{20, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 0, 5, 6, 10, 0}, "vision must be 1 or more"},
      {{20, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 0, 0}, "rounds must be 1 or more"},
      // The first refused, in the dialogue's order, when there are several.
      {{20, 8, 30, 10, 2, -3, 2, 1, 0, 1, 0, 3, 5, 0, 0, 0}, "start_food must be 0 or more"},
  };
  for (const auto& c : cases) EXPECT_EQ(firstRefusal(answered(c.answers)), c.refusal);
}

}  // namespace hunters
