#include "agents/hunter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "core/random_source.h"
#include "support/agents.h"

namespace hunters {

using agents_test::drawsTaken;
using agents_test::Scores;
using agents_test::scoresOf;
using agents_test::seedWhoseDrawsGive;
using agents_test::setScores;

namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

}  // namespace

TEST(Hunter, StrategyIsTheStrictlyHighestScoreOrUndecided) {
  struct Case {
    Scores scores;
    Strategy expected;
  };
  const Case cases[] = {
      {{3, 2, 1}, Strategy::Attack},
      {{2, 5, 4}, Strategy::Share},
      {{5, 5, 7}, Strategy::Hoard},
      {{7, 2, 2}, Strategy::Attack},    // a tie below the top does not matter
      {{0, -1, -1}, Strategy::Attack},  // signed comparison
      {{MIN, MIN + 1, MIN}, Strategy::Share},
      {{5, 5, 3}, Strategy::Undecided},
      {{1, 4, 4}, Strategy::Undecided},
      {{6, 0, 6}, Strategy::Undecided},
      {{0, 0, 0}, Strategy::Undecided},
      {{MAX, MAX, 0}, Strategy::Undecided},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.scores));
    Hunter hunter;
    setScores(hunter, c.scores);
    EXPECT_EQ(hunter.isAttacking(), c.expected == Strategy::Attack);
    EXPECT_EQ(hunter.isSharing(), c.expected == Strategy::Share);
    EXPECT_EQ(hunter.isHoarding(), c.expected == Strategy::Hoard);
    EXPECT_EQ(hunter.strategy(), c.expected);
  }
}

TEST(Hunter, BreakTieRaisesOneTopScoreOnOneDrawOrLeavesAClearLeaderAlone) {
  // `modulus` 0: no draw may be taken. Otherwise the first draw r must give
  // r % modulus == residue, and exactly that one draw is taken.
  struct Case {
    Scores before;
    int32_t modulus;
    int32_t residue;
    Scores after;
    Strategy strategy;
  };
  const Case cases[] = {
      // attack == share above hoard: the even draw favours attack.
      {{3, 3, 1}, 2, 0, {4, 3, 1}, Strategy::Attack},
      {{3, 3, 1}, 2, 1, {3, 4, 1}, Strategy::Share},
      {{-4, -4, -6}, 2, 0, {-3, -4, -6}, Strategy::Attack},
      {{-4, -4, -6}, 2, 1, {-4, -3, -6}, Strategy::Share},
      // attack == hoard above share.
      {{4, 1, 4}, 2, 0, {5, 1, 4}, Strategy::Attack},
      {{4, 1, 4}, 2, 1, {4, 1, 5}, Strategy::Hoard},
      // share == hoard above attack.
      {{2, 5, 5}, 2, 0, {2, 6, 5}, Strategy::Share},
      {{2, 5, 5}, 2, 1, {2, 5, 6}, Strategy::Hoard},
      // all three equal: r % 3 picks attack, share, hoard.
      {{0, 0, 0}, 3, 0, {1, 0, 0}, Strategy::Attack},
      {{0, 0, 0}, 3, 1, {0, 1, 0}, Strategy::Share},
      {{0, 0, 0}, 3, 2, {0, 0, 1}, Strategy::Hoard},
      {{-2, -2, -2}, 3, 2, {-2, -2, -1}, Strategy::Hoard},
      // one strictly highest score, with or without a tie below it: nothing.
      {{7, 2, 2}, 0, 0, {7, 2, 2}, Strategy::Attack},
      {{5, 5, 7}, 0, 0, {5, 5, 7}, Strategy::Hoard},
      {{1, 9, 1}, 0, 0, {1, 9, 1}, Strategy::Share},
      // At the int32 top the raised score saturates: the draw is taken and the
      // tie survives.
      {{MAX, MAX, 0}, 2, 0, {MAX, MAX, 0}, Strategy::Undecided},
      {{MAX, MAX, 0}, 2, 1, {MAX, MAX, 0}, Strategy::Undecided},
      {{MAX, MAX, MAX}, 3, 1, {MAX, MAX, MAX}, Strategy::Undecided},
      {{MAX - 1, MAX - 1, MAX - 1}, 3, 2, {MAX - 1, MAX - 1, MAX}, Strategy::Hoard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.before) + " draw % " + std::to_string(c.modulus) +
                 " = " + std::to_string(c.residue));
    const bool draws = c.modulus != 0;
    const uint32_t seed = draws ? seedWhoseDrawsGive({c.residue}, c.modulus) : 12345;
    RandomSource random(seed);
    const RandomSource before = random;
    Hunter hunter;
    setScores(hunter, c.before);

    hunter.breakTie(random);

    EXPECT_EQ(scoresOf(hunter), c.after);
    EXPECT_EQ(hunter.strategy(), c.strategy);
    EXPECT_EQ(drawsTaken(before, random), draws ? 1 : 0);
  }
}

TEST(Hunter, MetFlagsHoldUntilCleared) {
  Hunter hunter;
  for (int32_t j = 0; j < 4; ++j) EXPECT_FALSE(hunter.hasMet(j)) << j;

  hunter.markMet(1);
  hunter.markMet(3);
  EXPECT_FALSE(hunter.hasMet(0));
  EXPECT_TRUE(hunter.hasMet(1));
  EXPECT_FALSE(hunter.hasMet(2));
  EXPECT_TRUE(hunter.hasMet(3));

  // clearMet(n) clears the flags below n only.
  hunter.clearMet(3);
  EXPECT_FALSE(hunter.hasMet(1));
  EXPECT_TRUE(hunter.hasMet(3));

  hunter.clearMet(4);
  for (int32_t j = 0; j < 4; ++j) EXPECT_FALSE(hunter.hasMet(j)) << j;
}

TEST(Hunter, MetFlagsHoldPastTheFourKeptInTheRecord) {
  Hunter hunter;
  const std::vector<int32_t> met{7, 2, 9, 0, 5, 3};  // six: two past the record's four
  for (int32_t id : met) hunter.markMet(id);
  for (int32_t id = 0; id < 10; ++id) {
    const bool marked = std::find(met.begin(), met.end(), id) != met.end();
    EXPECT_EQ(hunter.hasMet(id), marked) << id;
  }

  // A partial clear drops the flags below n, wherever they are kept.
  hunter.clearMet(6);
  for (int32_t id = 0; id < 10; ++id) EXPECT_EQ(hunter.hasMet(id), id == 7 || id == 9) << id;

  hunter.clearMet(10);
  for (int32_t id = 0; id < 10; ++id) EXPECT_FALSE(hunter.hasMet(id)) << id;
  // And the record's four places are free again.
  for (int32_t id : {1, 4, 6, 8, 9}) hunter.markMet(id);
  for (int32_t id = 0; id < 10; ++id) {
    EXPECT_EQ(hunter.hasMet(id), id == 1 || id == 4 || id == 6 || id == 8 || id == 9) << id;
  }
}

// The record holds ids, not one flag per hunter: an id of a large world,
// however far past the others, is kept and cleared like any.
TEST(Hunter, MetRecordHoldsIdsOfAnyWorld) {
  Hunter hunter;
  const std::vector<int32_t> met{65'024, 3, 40'000, 12, 65'023, 0};
  for (int32_t id : met) hunter.markMet(id);
  for (int32_t id : met) EXPECT_TRUE(hunter.hasMet(id)) << id;
  for (int32_t id : {1, 39'999, 65'022}) EXPECT_FALSE(hunter.hasMet(id)) << id;

  hunter.clearMet(40'000);
  for (int32_t id : met) EXPECT_EQ(hunter.hasMet(id), id >= 40'000) << id;
  // Meetings after a clear that kept some ids: old and new are all found,
  // whether they sit in the first four places or past them.
  const std::vector<int32_t> later{7, 8, 9, 41'000};
  for (int32_t id : later) hunter.markMet(id);
  for (int32_t id : later) EXPECT_TRUE(hunter.hasMet(id)) << id;
  for (int32_t id : {65'024, 40'000, 65'023}) EXPECT_TRUE(hunter.hasMet(id)) << id;
  for (int32_t id : {3, 12, 0, 10}) EXPECT_FALSE(hunter.hasMet(id)) << id;
  hunter.clearMet(65'025);
  for (int32_t id : later) EXPECT_FALSE(hunter.hasMet(id)) << id;
  for (int32_t id : met) EXPECT_FALSE(hunter.hasMet(id)) << id;
}

}  // namespace hunters
