/*
 * Checks the generation census: takeOpeningCensus and takeClosingCensus tally a vector of hunters
 * into GenerationStats, and writeOpeningCensus and writeClosingCensus print the report from those
 * stats. huntersOf builds hunters whose strategy follows from their three scores, and
 * closingReport runs the closing tally and then the print, which every closing test goes through.
 */
#include "model/census.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "output/generation_report.h"

namespace hunters {

namespace {

struct Member {
  Strategy strategy;
  int32_t power;
  bool alive;
};

// The strategy is set only through scores: its own score 1, the rest 0. Undecided ties attack and
// share at 1, so the hunter stays undecided.
std::vector<Hunter> huntersOf(const std::vector<Member>& members) {
  std::vector<Hunter> hunters(members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    Hunter& hunter = hunters[i];
    const Strategy s = members[i].strategy;
    // Undecided: attack and share tied at the top.
    hunter.setAttackScore(s == Strategy::Attack || s == Strategy::Undecided ? 1 : 0);
    hunter.setShareScore(s == Strategy::Share || s == Strategy::Undecided ? 1 : 0);
    hunter.setHoardScore(s == Strategy::Hoard ? 1 : 0);
    hunter.setPower(members[i].power);
    hunter.setAlive(members[i].alive);
  }
  return hunters;
}

std::string closingReport(const std::vector<Member>& members) {
  const std::vector<Hunter> hunters = huntersOf(members);
  GenerationStats stats;
  takeClosingCensus(hunters, stats);
  std::ostringstream out;
  writeClosingCensus(out, stats);
  return out.str();
}

constexpr Strategy A = Strategy::Attack;
constexpr Strategy S = Strategy::Share;
constexpr Strategy H = Strategy::Hoard;
constexpr Strategy N = Strategy::Undecided;

}  // namespace

// Two attackers, a sharer, a hoarder and an undecided hunter, so hoarding counts 2.
TEST(Census, OpeningCensusCountsEachClassWithUndecidedAsHoarding) {
  const std::vector<Hunter> hunters =
      huntersOf({{A, 1, true}, {S, 1, true}, {H, 1, true}, {N, 1, true}, {A, 1, true}});
  GenerationStats stats;
  takeOpeningCensus(hunters, stats);
  std::ostringstream out;
  writeOpeningCensus(out, 3, stats);
  EXPECT_EQ(out.str(),
            "***Generation 3***\n"
            "Stategies at beginning\n"
            "----------------------\n"
            "Number of Agents attacking: 2\n"
            "Number of Agents sharing: 1\n"
            "Number of Agents hoarding: 2\n"
            "\n");
}

// Averages are taken over every member of a class, dead or alive, and truncated: attacking 86 / 7
// = 12.28 gives 12, sharing 57 / 6 = 9.5 gives 9, hoarding 72 / 7 gives 10, overall 215 / 20 =
// 10.75 gives 10. The first alive powers listed for each class are the living ones.
TEST(Census, ClosingCensusOfTwentyHuntersWithTruncatedAverages) {
  // Powers 86, 57 and 72 over 7, 6 and 7 hunters; 14 of 20 alive.
  std::vector<Member> members;
  auto add = [&](Strategy s, std::vector<int32_t> powers, int32_t alive) {
    for (size_t i = 0; i < powers.size(); ++i) {
      members.push_back({s, powers[i], static_cast<int32_t>(i) < alive});
    }
  };
  add(A, {20, 20, 10, 10, 10, 8, 8}, 5);
  add(S, {10, 10, 10, 10, 10, 7}, 6);
  add(H, {12, 12, 12, 12, 12, 6, 6}, 3);
  EXPECT_EQ(closingReport(members),
            "Stategies at end\n"
            "----------------------\n"
            "Number of Agents attacking: 7 (Alive: 5, Dead: 2) (Average Power: 12)\n"
            "Number of Agents sharing: 6 (Alive: 6, Dead: 0) (Average Power: 9)\n"
            "Number of Agents hoarding: 7 (Alive: 3, Dead: 4) (Average Power: 10)\n"
            "Overall Average Power: 10\n"
            "Total Survival Rate: 70%\n"
            "\n"
            "\n");
}

// An empty class prints zeros rather than dividing by zero. The rate keeps up to six significant
// digits: 1 of 3 is 33.3333%, 5 of 8 is 62.5%. Truncation: attackers (3 + 4) / 2 = 3, sharers 2 /
// 3 = 0, overall 9 / 5 = 1; undecided hunters land in hoarding, (9 + 2) / 2 = 5.
TEST(Census, ClosingCensusFigures) {
  struct Case {
    const char* name;
    std::vector<Member> members;
    std::vector<std::string> lines;  // lines the report must contain
  };
  const std::vector<Case> cases{
      {"an empty class still has its line",
       {{A, 4, true}, {H, 6, true}},
       {"Number of Agents sharing: 0 (Alive: 0, Dead: 0) (Average Power: 0)\n",
        "Total Survival Rate: 100%\n", "Overall Average Power: 5\n"}},
      {"one survivor of three",
       {{A, 1, true}, {A, 1, false}, {S, 1, false}},
       {"Total Survival Rate: 33.3333%\n"}},
      {"five of eight",
       {{A, 0, true},
        {A, 0, true},
        {S, 0, true},
        {S, 0, true},
        {H, 0, true},
        {H, 0, false},
        {H, 0, false},
        {H, 0, false}},
       {"Total Survival Rate: 62.5%\n"}},
      {"averages are truncated",
       {{A, 3, true}, {A, 4, false}, {S, 1, true}, {S, 1, true}, {S, 0, true}},
       {"Number of Agents attacking: 2 (Alive: 1, Dead: 1) (Average Power: 3)\n",
        "Number of Agents sharing: 3 (Alive: 3, Dead: 0) (Average Power: 0)\n",
        "Overall Average Power: 1\n"}},
      {"undecided hunters count as hoarding",
       {{N, 9, true}, {N, 2, false}},
       {"Number of Agents hoarding: 2 (Alive: 1, Dead: 1) (Average Power: 5)\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string report = closingReport(c.members);
    for (const std::string& line : c.lines)
      EXPECT_NE(report.find(line), std::string::npos) << report;
    // While anyone is alive the extinction line does not appear.
    EXPECT_EQ(report.find("extinction"), std::string::npos);
  }
}

// 1 of 1650 alive is 0.0606061%, which must come out in fixed notation rather than with an
// exponent.
TEST(Census, SmallestSurvivalRateIsWrittenWithoutExponent) {
  std::vector<Member> members(1650, Member{H, 0, false});
  members[1649].alive = true;
  EXPECT_NE(closingReport(members).find("Total Survival Rate: 0.0606061%\n"), std::string::npos);
}

// With nobody alive the rate is 0%, and after two blank lines the report ends with the extinction
// line.
TEST(Census, NoSurvivorsEndsWithTheExtinctionLine) {
  const std::string report = closingReport({{A, 2, false}, {S, 3, false}});
  const std::string ending =
      "Total Survival Rate: 0%\n\n\nSimulation ended due to total extinction of all agents.\n";
  ASSERT_GE(report.size(), ending.size());
  EXPECT_EQ(report.substr(report.size() - ending.size()), ending);
}

}  // namespace hunters
