/*
 * Checks reproduce(), which gives each dead hunter, in index order, two parents drawn from the
 * living hunters. The child's power and three scores become the parents' averages truncated toward
 * zero, while its position, food and dead state stay as they were. The parents are left untouched,
 * one Birth is returned per child, and two draws are taken per dead hunter. seedWhoseDrawsGive
 * picks a seed whose draws, reduced modulo the pool size, name known parents.
 */
#include "agents/reproduction.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "agents/hunter.h"
#include "core/random_source.h"
#include "support/agents.h"

namespace hunters {

using agents_test::drawsTaken;
using agents_test::Scores;
using agents_test::scoresOf;
using agents_test::seedWhoseDrawsGive;
using agents_test::setScores;

namespace {

// The extreme cases expect the exact truncated average even where two values sum past the int32
// range: MAX and MIN average to 0, and MAX and MAX - 1 to MAX - 1.
constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

struct Inheritance {
  int32_t power;
  Scores scores;
};

void setInheritance(Hunter& hunter, const Inheritance& values) {
  hunter.setPower(values.power);
  setScores(hunter, values.scores);
}

void expectInheritance(const Hunter& hunter, const Inheritance& expected) {
  EXPECT_EQ(hunter.getPower(), expected.power);
  EXPECT_EQ(scoresOf(hunter), expected.scores);
}

}  // namespace

// Survivors 0 and 1, hunter 2 dead; the draws pick 0 then 1 (r % 2).
TEST(Reproduction, ChildTakesTheTruncatedAverageOfItsParents) {
  struct Case {
    Inheritance parentA;
    Inheritance parentB;
    Inheritance child;
    Strategy strategy;
  };
  // First case: power (3 + 6) / 2 = 4 and scores 3, 4, 1, where share is highest; in the third
  // case attack and share tie at 3, which gives Undecided.
  const Case cases[] = {
      {{3, {5, 2, 2}}, {6, {1, 6, 0}}, {4, {3, 4, 1}}, Strategy::Share},
      // -3 / 2 = -1 and -7 / 2 = -3: toward zero, not down.
      {{0, {-3, -3, 2}}, {1, {0, -4, 4}}, {0, {-1, -3, 3}}, Strategy::Hoard},
      {{4, {4, 2, 0}}, {4, {2, 4, 0}}, {4, {3, 3, 0}}, Strategy::Undecided},
      {{MAX, {MAX, MIN, MAX}},
       {MAX, {MAX, MIN, MAX - 1}},
       {MAX, {MAX, MIN, MAX - 1}},
       Strategy::Attack},
      {{MAX, {MIN, -1, 1}}, {MIN, {MIN, 0, 1}}, {0, {MIN, 0, 1}}, Strategy::Hoard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.child.scores));
    // Hunter 2 is never set alive, so it is the one dead hunter and the only child.
    std::vector<Hunter> hunters(3);
    hunters[0].setAlive(true);
    hunters[1].setAlive(true);
    setInheritance(hunters[0], c.parentA);
    setInheritance(hunters[1], c.parentB);
    RandomSource random(seedWhoseDrawsGive({0, 1}, 2));

    reproduce(hunters, random);

    expectInheritance(hunters[2], c.child);
    EXPECT_EQ(hunters[2].strategy(), c.strategy);
    // The parents keep their values: averaging reads them and writes only the child.
    expectInheritance(hunters[0], c.parentA);
    expectInheritance(hunters[1], c.parentB);
  }
}

// Dead at 0 and 5, survivors 1 to 4: the pool is 1, 2, 3, 4; index 0 takes
// two draws, then index 5 takes two. The seed gives r % 4 = 0, 1, 2, 3, so
// child 0 comes of hunters 1 and 2 and child 5 of hunters 3 and 4.
TEST(Reproduction, DeadHuntersDrawTheirParentsInIndexOrderFromTheSurvivors) {
  std::vector<Hunter> hunters(6);
  const Inheritance survivors[] = {
      {2, {10, -1, 1}}, {4, {20, -3, 2}}, {8, {30, -5, 3}}, {16, {40, -7, 4}}};
  for (int32_t i = 1; i <= 4; ++i) {
    Hunter& hunter = hunters[static_cast<size_t>(i)];
    hunter.setAlive(true);
    setInheritance(hunter, survivors[i - 1]);
  }
  for (const int32_t dead : {0, 5}) {
    Hunter& hunter = hunters[static_cast<size_t>(dead)];
    // The 99s, position and negative food show which fields the child replaces and which it keeps.
    hunter.setPosition(3, 1);
    hunter.setFood(-4);
    setInheritance(hunter, {99, {99, 99, 99}});
  }
  const uint32_t seed = seedWhoseDrawsGive({0, 1, 2, 3}, 4);
  RandomSource random(seed);

  const std::vector<Birth> births = reproduce(hunters, random);

  // Child 0 of hunters 1 and 2: power (2 + 4) / 2 = 3, scores 15, (-1 - 3) / 2 = -2 and 1; child 5
  // likewise of hunters 3 and 4.
  expectInheritance(hunters[0], {3, {15, -2, 1}});
  expectInheritance(hunters[5], {12, {35, -6, 3}});
  EXPECT_EQ(births, (std::vector<Birth>{{0, 1, 2}, {5, 3, 4}}));
  // A fresh source on the same seed shows how far reproduce advanced this one: two draws for each
  // of the two dead hunters.
  EXPECT_EQ(drawsTaken(RandomSource(seed), random), 4);
  for (const int32_t dead : {0, 5}) {
    SCOPED_TRACE(dead);
    const Hunter& child = hunters[static_cast<size_t>(dead)];
    EXPECT_FALSE(child.isAlive());
    EXPECT_EQ(child.getX(), 3);
    EXPECT_EQ(child.getY(), 1);
    EXPECT_EQ(child.getFood(), -4);
  }
  for (int32_t i = 1; i <= 4; ++i)
    expectInheritance(hunters[static_cast<size_t>(i)], survivors[i - 1]);
}

// With a pool of one, every draw picks the same hunter, and a value averaged with itself stays as
// it was; the three dead hunters still take two draws each, six in all.
TEST(Reproduction, ASingleSurvivorIsBothParentsOfEveryChild) {
  std::vector<Hunter> hunters(4);
  hunters[2].setAlive(true);
  setInheritance(hunters[2], {7, {5, -2, 3}});
  RandomSource random(31);

  reproduce(hunters, random);

  for (const int32_t child : {0, 1, 3}) {
    SCOPED_TRACE(child);
    expectInheritance(hunters[static_cast<size_t>(child)], {7, {5, -2, 3}});
  }
  EXPECT_EQ(drawsTaken(RandomSource(31), random), 6);
}

TEST(Reproduction, NoDeadHunterTakesNoDrawAndChangesNothing) {
  std::vector<Hunter> hunters(3);
  const Inheritance values[] = {{1, {1, 2, 3}}, {2, {4, 5, 6}}, {3, {7, 8, 9}}};
  for (size_t i = 0; i < 3; ++i) {
    hunters[i].setAlive(true);
    setInheritance(hunters[i], values[i]);
  }
  RandomSource random(31);

  EXPECT_TRUE(reproduce(hunters, random).empty());

  for (size_t i = 0; i < 3; ++i) expectInheritance(hunters[i], values[i]);
  EXPECT_EQ(drawsTaken(RandomSource(31), random), 0);
}

}  // namespace hunters
