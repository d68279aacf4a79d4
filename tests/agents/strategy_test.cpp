/*
 * Checks the strategy table's order and each row's name, letter and census class, that
 * strategyIndex gives each strategy's row position, and that undecided hunters are counted as
 * hoarders.
 */
#include "agents/strategy.h"

#include <gtest/gtest.h>

#include <string>

#include "agents/hunter.h"

namespace hunters {

// The names and letters as the report, the tables, the pages and the console
// map write them, in the order they list the strategies.
TEST(Strategy, TheTableNamesEachStrategyAsTheOutputsWriteIt) {
  struct Case {
    Strategy strategy;
    const char* name;
    char letter;
    Strategy countedAs;
  };
  // Undecided is the one row counted as another strategy, which leaves three census classes.
  const Case cases[]{
      {Strategy::Attack, "attacking", 'A', Strategy::Attack},
      {Strategy::Share, "sharing", 'S', Strategy::Share},
      {Strategy::Hoard, "hoarding", 'H', Strategy::Hoard},
      {Strategy::Undecided, "undecided", 'N', Strategy::Hoard},
  };
  // Asserted so that STRATEGIES[s] below stays within the table.
  ASSERT_EQ(STRATEGIES.size(), std::size(cases));
  for (size_t s = 0; s < std::size(cases); ++s) {
    const Case& c = cases[s];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(STRATEGIES[s].strategy, c.strategy);
    EXPECT_EQ(std::string(strategyRow(c.strategy).name), c.name);
    EXPECT_EQ(strategyRow(c.strategy).letter, c.letter);
    EXPECT_EQ(strategyRow(c.strategy).countedAs, c.countedAs);
    EXPECT_EQ(strategyIndex(c.strategy), s);
  }
}

TEST(Strategy, TheCensusCountsUndecidedHuntersWithTheHoarders) {
  EXPECT_EQ(CENSUS_CLASS_COUNT, 3u) << "attacking, sharing, hoarding";
  // Attack and share tie for the highest score, which gives Undecided.
  Hunter tied;
  tied.setAttackScore(4);
  tied.setShareScore(4);
  tied.setHoardScore(1);
  ASSERT_EQ(tied.strategy(), Strategy::Undecided);
  EXPECT_EQ(std::string(strategyRow(strategyRow(tied.strategy()).countedAs).name), "hoarding");
}

}  // namespace hunters
