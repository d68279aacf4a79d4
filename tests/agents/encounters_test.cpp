#include "agents/encounters.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "agents/hunter.h"
#include "core/random_source.h"
#include "output/run_log.h"
#include "support/agents.h"

namespace hunters {

using agents_test::drawsTaken;
using agents_test::Scores;
using agents_test::scoresOf;
using agents_test::seedWhoseDrawsGive;
using agents_test::setScores;
using agents_test::TextWorld;

namespace {

constexpr int32_t HUNTER_COUNT = 6;
constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
// Distinct offsets, so that a case shows which one was applied.
constexpr int32_t ATTACK_COST = 2;
constexpr int32_t ATTACK_OFFSET = 1;
constexpr int32_t SHARE_OFFSET = 2;
constexpr int32_t HOARD_OFFSET = 3;
constexpr EncounterTerms TERMS{ATTACK_COST, ATTACK_OFFSET, SHARE_OFFSET, HOARD_OFFSET};

struct PartyState {
  int32_t food;
  int32_t power;
  Scores scores;
};

std::vector<Hunter> makeHunters() {
  std::vector<Hunter> hunters(HUNTER_COUNT);
  for (int32_t id = 0; id < HUNTER_COUNT; ++id) {
    Hunter& hunter = hunters[static_cast<size_t>(id)];
    hunter.setAlive(true);
    hunter.clearMet(HUNTER_COUNT);
  }
  return hunters;
}

void setState(Hunter& hunter, const PartyState& state) {
  hunter.setFood(state.food);
  hunter.setPower(state.power);
  setScores(hunter, state.scores);
}

// Writes every meeting it hears of as the run log narrates it.
struct NarratingListener : EncounterListener {
  std::ostringstream log;
  void encounter(const Encounter& encounter) override { writeEncounter(log, encounter); }
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// Hunter 2 initiates, hunter 5 is its partner; attackCost 2, offsets attack 1,
// share 2, hoard 3. A case gives both parties as {food, power, {attack, share,
// hoard}}, the r % 2 of the draws the encounter must take in order (a seed is
// found for them; exactly that many are taken), each party's food and scores
// afterwards, and the log.
TEST(Encounters, ResolveMovesFoodAndScoresAndNarratesEachPairing) {
  struct Case {
    std::string name;
    PartyState initiator;
    PartyState partner;
    std::vector<int32_t> parities;
    int32_t initiatorFood;
    Scores initiatorScores;
    int32_t partnerFood;
    Scores partnerScores;
    std::vector<std::string> log;
  };
  // clang-format off
  const std::vector<Case> cases = {
      // Cost 2 leaves 8; power 5 beats 3; loot 9 / 2 = 4. Attacker's gain 2 + 1;
      // the sharer lost food: attackScore - 1.
      {"attacker beats sharer",
       {10, 5, {6, 2, 1}}, {9, 3, {1, 5, 2}}, {},
       12, {9, 2, 1}, 5, {0, 5, 2},
       {"hunter 2(10 food, 5 power) [6/2/1] attacks hunter 5(9 food, 3 power) [1/5/2]",
        "hunter 2 wins and steals 4 food",
        "hunter 2 now has 12 food and [9/2/1], and hunter 5 now has 5 food and [0/5/2]."}},
      // The sharer wins but takes nothing. Attacker's gain -2 + 1; sharer kept its food: + 1.
      {"sharer beats attacker",
       {10, 3, {6, 2, 1}}, {9, 5, {1, 5, 2}}, {},
       8, {5, 2, 1}, 9, {2, 5, 2},
       {"hunter 2(10 food, 3 power) [6/2/1] attacks hunter 5(9 food, 5 power) [1/5/2]",
        "hunter 5 wins, but not attacking so steals no food",
        "hunter 2 now has 8 food and [5/2/1], and hunter 5 now has 9 food and [2/5/2]."}},
      // Both pay: 8 and 7. Even draw: the initiator takes 7 / 2 = 3 (half of what
      // is left after the partner's cost). Gains +1 and -5, each plus 1.
      {"two attackers of equal power, even draw",
       {10, 4, {6, 2, 1}}, {9, 4, {9, 3, 0}}, {0},
       11, {8, 2, 1}, 4, {5, 3, 0},
       {"hunter 2(10 food, 4 power) [6/2/1] attacks hunter 5(9 food, 4 power) [9/3/0]",
        "hunter 2 wins and steals 3 food",
        "hunter 2 now has 11 food and [8/2/1], and hunter 5 now has 4 food and [5/3/0]."}},
      // Odd draw: the partner takes 8 / 2 = 4. Gains -6 and +2, each plus 1; the
      // initiator's attackScore falls below its shareScore.
      {"two attackers of equal power, odd draw",
       {10, 4, {6, 2, 1}}, {9, 4, {9, 3, 0}}, {1},
       4, {1, 2, 1}, 11, {12, 3, 0},
       {"hunter 2(10 food, 4 power) [6/2/1] attacks hunter 5(9 food, 4 power) [9/3/0]",
        "hunter 5 wins and steals 4 food",
        "hunter 2 now has 4 food and [1/2/1], and hunter 5 now has 11 food and [12/3/0]."}},
      // Only the attacking partner pays (7). Even draw: the aggressor wins and
      // takes 10 / 2 = 5.
      {"sharer meets attacker of equal power, even draw",
       {10, 4, {1, 5, 2}}, {9, 4, {6, 2, 1}}, {0},
       5, {0, 5, 2}, 12, {10, 2, 1},
       {"hunter 2(10 food)[1/5/2] tries to share, but hunter 5(9 food)[6/2/1] attacks",
        "hunter 5 wins and steals 5 food",
        "hunter 2 now has 5 food and [0/5/2], and hunter 5 now has 12 food and [10/2/1]."}},
      // Odd draw: the sharing defender wins and takes nothing.
      {"sharer meets attacker of equal power, odd draw",
       {10, 4, {1, 5, 2}}, {9, 4, {6, 2, 1}}, {1},
       10, {2, 5, 2}, 7, {5, 2, 1},
       {"hunter 2(10 food)[1/5/2] tries to share, but hunter 5(9 food)[6/2/1] attacks",
        "hunter 2 wins, but not attacking so steals no food",
        "hunter 2 now has 10 food and [2/5/2], and hunter 5 now has 7 food and [5/2/1]."}},
      // Halves 3 and 5, pool 8: 7 - 3 + 4 = 8 and 10 - 5 + 4 = 9. Gains +1 and -1, each
      // plus 2. Note the space after the first bracket of the share line only.
      {"sharing 7 and 10",
       {7, 0, {1, 5, 2}}, {10, 0, {0, 4, 1}}, {},
       8, {1, 8, 2}, 9, {0, 5, 1},
       {"hunter 2(7 food)[ 1/5/2] shares with hunter 5(10 food)[0/4/1]",
        "hunter 2 now has 8 food and [1/8/2], and hunter 5 now has 9 food and [0/5/1]."}},
      // Halves 3 and 2, pool 5: 5 and 4 before the odd unit goes by the draw.
      {"sharing 6 and 4, even draw",
       {6, 0, {1, 5, 2}}, {4, 0, {0, 4, 1}}, {0},
       6, {1, 7, 2}, 4, {0, 6, 1},
       {"hunter 2(6 food)[ 1/5/2] shares with hunter 5(4 food)[0/4/1]",
        "hunter 2 now has 6 food and [1/7/2], and hunter 5 now has 4 food and [0/6/1]."}},
      {"sharing 6 and 4, odd draw",
       {6, 0, {1, 5, 2}}, {4, 0, {0, 4, 1}}, {1},
       5, {1, 6, 2}, 5, {0, 7, 1},
       {"hunter 2(6 food)[ 1/5/2] shares with hunter 5(4 food)[0/4/1]",
        "hunter 2 now has 5 food and [1/6/2], and hunter 5 now has 5 food and [0/7/1]."}},
      // Halves -1 and -2, pool -3 (remainder -1, no draw): -3 + 1 - 1 = -3 and
      // -4 + 2 - 1 = -3. Gains 0 and +1, each plus 2.
      {"sharing -3 and -4",
       {-3, 0, {1, 5, 2}}, {-4, 0, {0, 4, 1}}, {},
       -3, {1, 7, 2}, -3, {0, 7, 1},
       {"hunter 2(-3 food)[ 1/5/2] shares with hunter 5(-4 food)[0/4/1]",
        "hunter 2 now has -3 food and [1/7/2], and hunter 5 now has -3 food and [0/7/1]."}},
      // Cost 2 leaves 8; the loser holds -3, loot -3 / 2 = -1: food flows to the loser.
      {"negative loot",
       {10, 5, {6, 2, 1}}, {-3, 3, {1, 5, 2}}, {},
       7, {4, 2, 1}, -2, {2, 5, 2},
       {"hunter 2(10 food, 5 power) [6/2/1] attacks hunter 5(-3 food, 3 power) [1/5/2]",
        "hunter 2 wins and steals -1 food",
        "hunter 2 now has 7 food and [4/2/1], and hunter 5 now has -2 food and [2/5/2]."}},
      // At the int32 top: cost 2 leaves MAX - 3, loot 4 would pass MAX and stops
      // there; the attacker's gain 1 + 1 takes its attackScore to MAX, not past it.
      {"food and score saturate at the top",
       {MAX - 1, 5, {MAX - 1, 2, 1}}, {9, 3, {1, 5, 2}}, {},
       MAX, {MAX, 2, 1}, 5, {0, 5, 2},
       {"hunter 2(2147483646 food, 5 power) [2147483646/2/1] attacks hunter 5(9 food, 3 power) [1/5/2]",
        "hunter 2 wins and steals 4 food",
        "hunter 2 now has 2147483647 food and [2147483647/2/1], and hunter 5 now has 5 food and [0/5/2]."}},
      {"hoarder meets sharer",
       {10, 3, {0, 1, 4}}, {9, 5, {1, 5, 2}}, {},
       10, {0, 1, 4}, 9, {1, 5, 2},
       {"hunter 2(10 food) hoards.",
        "hunter 2 now has 10 food and [0/1/4], and hunter 5 now has 9 food and [1/5/2]."}},
      {"hoarder meets hoarder",
       {10, 3, {0, 1, 4}}, {9, 5, {0, 1, 4}}, {},
       10, {0, 1, 4}, 9, {0, 1, 4},
       {"hunter 2(10 food) hoards.",
        "hunter 2 now has 10 food and [0/1/4], and hunter 5 now has 9 food and [0/1/4]."}},
      // Note the space before the partner's bracket.
      {"sharer meets hoarder",
       {10, 3, {1, 5, 2}}, {9, 5, {0, 1, 4}}, {},
       10, {1, 5, 2}, 9, {0, 1, 4},
       {"hunter 2(10 food)[1/5/2] tries to share, but hunter 5(9 food) [0/1/4] hoards",
        "hunter 2 now has 10 food and [1/5/2], and hunter 5 now has 9 food and [0/1/4]."}},
      // The partner pays (7) and takes 10 / 2 = 5. The hoarder: hoardScore 4 - 5 + 3,
      // then attackScore - 1; the attacker: 6 + 3 + 1.
      {"hoarder attacked",
       {10, 3, {0, 1, 4}}, {9, 5, {6, 2, 1}}, {},
       5, {-1, 1, 2}, 12, {10, 2, 1},
       {"hunter 2(10 food)[0/1/4] tries to hoard, but hunter 5(9 food)[6/2/1] attacks",
        "hunter 5 wins and steals 5 food",
        "hunter 2 now has 5 food and [-1/1/2], and hunter 5 now has 12 food and [10/2/1]."}},
      // Loot 9 / 2 = 4. The hoarder: hoardScore 4 - 4 + 3, then attackScore - 1.
      {"attacker beats hoarder",
       {10, 5, {6, 2, 1}}, {9, 3, {0, 1, 4}}, {},
       12, {9, 2, 1}, 5, {-1, 1, 3},
       {"hunter 2(10 food, 5 power) [6/2/1] attacks hunter 5(9 food, 3 power) [0/1/4]",
        "hunter 2 wins and steals 4 food",
        "hunter 2 now has 12 food and [9/2/1], and hunter 5 now has 5 food and [-1/1/3]."}},
      // The attacker's attackScore falls by 2 - 1 to its shareScore; the sharer kept
      // its food and its attackScore rises to its shareScore. The closing line shows
      // both ties; then the initiator's tie-break draws (even: attack), then the
      // partner's (odd: share).
      {"ties show in the closing line and are broken after it, initiator first",
       {10, 3, {6, 5, 1}}, {9, 5, {4, 5, 2}}, {0, 1},
       8, {6, 5, 1}, 9, {5, 6, 2},
       {"hunter 2(10 food, 3 power) [6/5/1] attacks hunter 5(9 food, 5 power) [4/5/2]",
        "hunter 5 wins, but not attacking so steals no food",
        "hunter 2 now has 8 food and [5/5/1], and hunter 5 now has 9 food and [5/5/2]."}},
      // Draw order: the power draw (even: the initiator takes 3) before the
      // partner's tie-break (odd: share wins the 5/5 tie).
      {"the power draw comes before the tie-break draw",
       {10, 4, {6, 2, 1}}, {9, 4, {9, 5, 0}}, {0, 1},
       11, {8, 2, 1}, 4, {5, 6, 0},
       {"hunter 2(10 food, 4 power) [6/2/1] attacks hunter 5(9 food, 4 power) [9/5/0]",
        "hunter 2 wins and steals 3 food",
        "hunter 2 now has 11 food and [8/2/1], and hunter 5 now has 4 food and [5/5/0]."}},
      // An undecided hunter keeps its food like a hoarder: the hoard line, no food
      // moves, no score changes; its own tie-break then draws (even: attack).
      {"undecided initiator acts as a hoarder",
       {10, 3, {5, 5, 3}}, {9, 5, {1, 5, 2}}, {0},
       10, {6, 5, 3}, 9, {1, 5, 2},
       {"hunter 2(10 food) hoards.",
        "hunter 2 now has 10 food and [5/5/3], and hunter 5 now has 9 food and [1/5/2]."}},
      // Attacked, it scores as a hoarder: hoardScore 1 - 4 + 3, then attackScore - 1.
      {"undecided partner attacked acts as a hoarder",
       {10, 5, {6, 2, 1}}, {9, 3, {3, 3, 1}}, {},
       12, {9, 2, 1}, 5, {2, 3, 0},
       {"hunter 2(10 food, 5 power) [6/2/1] attacks hunter 5(9 food, 3 power) [3/3/1]",
        "hunter 2 wins and steals 4 food",
        "hunter 2 now has 12 food and [9/2/1], and hunter 5 now has 5 food and [2/3/0]."}},
      {"undecided partner of a sharer gets the hoarding-partner line",
       {10, 3, {1, 5, 2}}, {9, 5, {3, 3, 1}}, {1},
       10, {1, 5, 2}, 9, {3, 4, 1},
       {"hunter 2(10 food)[1/5/2] tries to share, but hunter 5(9 food) [3/3/1] hoards",
        "hunter 2 now has 10 food and [1/5/2], and hunter 5 now has 9 food and [3/3/1]."}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Hunter> hunters = makeHunters();
    setState(hunters[2], c.initiator);
    setState(hunters[5], c.partner);
    const uint32_t seed = seedWhoseDrawsGive(c.parities, 2);
    RandomSource random(seed);
    std::ostringstream log;

    writeEncounter(log, resolveEncounter(hunters, 2, 5, TERMS, random));

    EXPECT_EQ(hunters[2].getFood(), c.initiatorFood);
    EXPECT_EQ(scoresOf(hunters[2]), c.initiatorScores);
    EXPECT_EQ(hunters[5].getFood(), c.partnerFood);
    EXPECT_EQ(scoresOf(hunters[5]), c.partnerScores);
    EXPECT_EQ(linesOf(log.str()), c.log);
    EXPECT_EQ(log.str().back(), '\n');
    EXPECT_EQ(drawsTaken(RandomSource(seed), random), static_cast<int32_t>(c.parities.size()));
    EXPECT_TRUE(hunters[2].hasMet(5));
    EXPECT_TRUE(hunters[5].hasMet(2));
    EXPECT_EQ(hunters[2].getPower(), c.initiator.power);
    EXPECT_EQ(hunters[5].getPower(), c.partner.power);
  }
}

// A log line must reach the file whole, before the next one is formatted.
TEST(Encounters, FlushesTheLogAfterEveryLine) {
  struct FlushRecorder : std::stringbuf {
    std::vector<std::string> atFlush;
    int sync() override {
      atFlush.push_back(str());
      return 0;
    }
  };
  FlushRecorder buffer;
  std::ostream log(&buffer);
  std::vector<Hunter> hunters = makeHunters();
  setState(hunters[2], {10, 5, {6, 2, 1}});
  setState(hunters[5], {9, 3, {1, 5, 2}});

  RandomSource random(1);
  writeEncounter(log, resolveEncounter(hunters, 2, 5, TERMS, random));

  const std::string opening =
      "hunter 2(10 food, 5 power) [6/2/1] attacks hunter 5(9 food, 3 power) [1/5/2]\n";
  const std::string steal = "hunter 2 wins and steals 4 food\n";
  const std::string closing =
      "hunter 2 now has 12 food and [9/2/1], and hunter 5 now has 5 food and [0/5/2].\n";
  EXPECT_EQ(buffer.atFlush,
            (std::vector<std::string>{opening, opening + steal, opening + steal + closing}));
}

// Hunter 0 meets its neighbours left (4), right (3), up (2), down (1); each
// meeting starts from what the one before left. findEncounters runs for every
// hunter in index order, as in a round; the others only meet hunter 0.
TEST(Encounters, FourNeighboursAreMetLeftRightUpDownOnTheStateLeftBefore) {
  const TextWorld world({
      ".2.",
      "403",
      ".1.",
  });
  std::vector<Hunter> hunters = makeHunters();
  world.place(hunters);
  setState(hunters[0], {10, 9, {4, 5, 0}});  // sharer
  setState(hunters[4], {8, 1, {6, 2, 1}});   // attacker
  setState(hunters[3], {6, 0, {1, 5, 2}});   // sharer
  setState(hunters[2], {5, 0, {0, 1, 4}});   // hoarder
  setState(hunters[1], {4, 0, {0, 4, 1}});   // sharer
  // Hunter 0 fends off hunter 4 and its attackScore ties its shareScore at 5;
  // the even draw makes it an attacker for the other three meetings.
  const uint32_t seed = seedWhoseDrawsGive({0}, 2);
  RandomSource random(seed);
  NarratingListener listener;

  for (int32_t index = 0; index < 5; ++index) {
    findEncounters(world.grid, world.shape(), hunters, index, TERMS, random, listener);
  }

  const std::vector<std::string> expected = {
      "hunter 0(10 food)[4/5/0] tries to share, but hunter 4(8 food)[6/2/1] attacks",
      "hunter 0 wins, but not attacking so steals no food",
      "hunter 0 now has 10 food and [5/5/0], and hunter 4 now has 6 food and [5/2/1].",
      // Now 6/5/0: pays 2 (8), takes 6 / 2 = 3; gain 1 + 1.
      "hunter 0(10 food, 9 power) [6/5/0] attacks hunter 3(6 food, 0 power) [1/5/2]",
      "hunter 0 wins and steals 3 food",
      "hunter 0 now has 11 food and [8/5/0], and hunter 3 now has 3 food and [0/5/2].",
      // Pays 2 (9), takes 5 / 2 = 2; gain 0 + 1. Hoarder: 4 - 2 + 3, attackScore - 1.
      "hunter 0(11 food, 9 power) [8/5/0] attacks hunter 2(5 food, 0 power) [0/1/4]",
      "hunter 0 wins and steals 2 food",
      "hunter 0 now has 11 food and [9/5/0], and hunter 2 now has 3 food and [-1/1/5].",
      // Pays 2 (9), takes 4 / 2 = 2; gain 0 + 1.
      "hunter 0(11 food, 9 power) [9/5/0] attacks hunter 1(4 food, 0 power) [0/4/1]",
      "hunter 0 wins and steals 2 food",
      "hunter 0 now has 11 food and [10/5/0], and hunter 1 now has 2 food and [-1/4/1].",
  };
  EXPECT_EQ(linesOf(listener.log.str()), expected);
  EXPECT_EQ(drawsTaken(RandomSource(seed), random), 1);
}

TEST(Encounters, AdjacentPairMeetsOnceARoundWithTheLowerIndexInitiating) {
  const TextWorld world({"52"});
  std::vector<Hunter> hunters = makeHunters();
  world.place(hunters);
  setState(hunters[2], {10, 0, {0, 1, 4}});
  setState(hunters[5], {9, 0, {0, 0, 3}});
  const std::vector<std::string> oneMeeting = {
      "hunter 2(10 food) hoards.",
      "hunter 2 now has 10 food and [0/1/4], and hunter 5 now has 9 food and [0/0/3].",
  };

  for (int32_t round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    for (Hunter& hunter : hunters) hunter.clearMet(HUNTER_COUNT);
    RandomSource random(1);
    NarratingListener listener;
    findEncounters(world.grid, world.shape(), hunters, 2, TERMS, random, listener);
    findEncounters(world.grid, world.shape(), hunters, 5, TERMS, random, listener);
    EXPECT_EQ(linesOf(listener.log.str()), oneMeeting);
  }
}

// Cells are stored row by row: past the end of a row lies the next one.
TEST(Encounters, OnlyOrthogonalHuntersInsideTheGridAreMet) {
  // Hunter 0's right and hunter 1's left would wrap onto each other; 1 and 2 are diagonal.
  const TextWorld world({
      "..+0",
      "1...",
      ".2.+",
  });
  std::vector<Hunter> hunters = makeHunters();
  world.place(hunters);
  for (Hunter& hunter : hunters) setState(hunter, {10, 0, {0, 0, 1}});
  RandomSource random(1);
  NarratingListener listener;

  for (int32_t index = 0; index < 3; ++index) {
    findEncounters(world.grid, world.shape(), hunters, index, TERMS, random, listener);
  }

  EXPECT_EQ(listener.log.str(), "");
}

}  // namespace hunters
