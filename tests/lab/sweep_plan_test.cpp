/*
 * Checks the sweep's building blocks. parseValueList turns a value text into integers or throws
 * UsageError. SweepPlan crosses the variations with repetitions into numbered runs, each seeded by
 * mixRunSeed from the sweep seed and the run number, and check throws for the first combination
 * whose parameters break a bound that depends on others. errorOf turns such a throw into its
 * message, so refusals compare as strings.
 */
#include "lab/sweeps/sweep_plan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lab/sweeps/seed_mixing.h"
#include "output/diagnostics.h"
#include "support/run_parameters.h"

namespace hunters {

namespace {

// A 20 × 10 world with 12 hunters and 30 food cells.
const RunParameters BASE = answered({20, 10, 12, 30, 5, 10, 1, 2, 2, 1, 0, 6, 20, 5, 12, 0});

// Returns the message of a UsageError thrown by action, or an empty string when action returns
// normally; any other exception passes through.
std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const UsageError& error) {
    return error.what();
  }
  return "";
}

}  // namespace

// A range is first:last:step with last included only when a step lands on it, so 0:25:10 stops at
// 20; two parts mean step 1, and counting down needs a negative step. The top of the int32 range
// is reached without overflow.
TEST(ValueList, ReadsListsAndInclusiveRanges) {
  struct Case {
    const char* text;
    std::vector<int32_t> values;
  };
  const std::vector<Case> cases{
      {"7", {7}},
      {"3,1,2", {3, 1, 2}},
      {"-5,+5", {-5, 5}},
      {"0:20:10", {0, 10, 20}},
      {"0:25:10", {0, 10, 20}},
      {"5:5:1", {5}},
      {"10:-10:-10", {10, 0, -10}},
      {"2147483646:2147483647:1", {2147483646, 2147483647}},
      {"0:3", {0, 1, 2, 3}},
      {"-2:-1", {-2, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseValueList(c.text), c.values);
  }
}

// Refused: empty items, non-integers, values beyond int32, doubled signs, a step of zero or one
// pointing away from the end, a backwards range with the default step, the wrong number of parts,
// and a range of two billion values.
TEST(ValueList, RefusesMalformedEmptyAndBackwardsLists) {
  for (const char* text :
       {"", "1,,2", "1,", "a", "1.5", "2147483648", "2:1", "1:", ":2", "1:2:3:4", "5:1:1", "1:5:-1",
        "1:5:0", "1:x:1", "0:2000000000:1", "+-5", "1,+-2", "+-1:4:1"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(errorOf([&] { parseValueList(text); }), "");
  }
}

// Two hunters values, three vision values and two repetitions give 12 runs, numbered (hunters
// index·3 + vision index)·2 + repetition: run 5 is hunters 5, vision 3, repetition 1, and run 6
// starts hunters 10. Parameters that are not varied keep their base value.
TEST(SweepPlan, NumbersRunsWithTheLastVariationFastestAndRepetitionsInnermost) {
  const RunParameter& hunters = *findParameter("hunters");
  const RunParameter& vision = *findParameter("vision");
  const SweepPlan plan(BASE, {{&hunters, {5, 10}}, {&vision, {1, 2, 3}}}, 2, 42);
  ASSERT_EQ(plan.runCount(), 12u);
  struct Expected {
    uint32_t run;
    int32_t hunters;
    int32_t vision;
    int32_t repetition;
  };
  for (const Expected e : std::vector<Expected>{
           {0, 5, 1, 0}, {1, 5, 1, 1}, {2, 5, 2, 0}, {5, 5, 3, 1}, {6, 10, 1, 0}, {11, 10, 3, 1}}) {
    SCOPED_TRACE(e.run);
    const PlannedRun run = plan.runAt(e.run);
    EXPECT_EQ(run.run, e.run);
    EXPECT_EQ(run.parameters.hunterCount, e.hunters);
    EXPECT_EQ(run.parameters.visionRange, e.vision);
    EXPECT_EQ(run.repetition, e.repetition);
    EXPECT_EQ(run.seed, mixRunSeed(42, e.run));
    EXPECT_EQ(run.parameters.foodValue, BASE.foodValue);
  }
}

TEST(SeedMixing, IsSplitMix64OfSeedAndRunTruncated) {
  // Known answers of the documented formula, worked out apart from this code
  // (in arbitrary-precision arithmetic), at points that exercise the sweep
  // seed's high half, the run's low half and both at their largest.
  struct Case {
    uint32_t sweep;
    uint32_t run;
    uint32_t seed;
  };
  const Case cases[]{
      {0, 0, 0x7B1DCDAFu},  // SplitMix64's first output from state 0 is 0xE220A8397B1DCDAF
      {0, 1, 0x89025CC1u},
      {1, 0, 0xA3820138u},
      {7, 1, 0x25C3A340u},
      {2024, 0, 3466870207u},  // run 0 of the sweep in docs/lab.md
      {2024, 29, 0xAADB56C6u},
      {123456789, 99999999, 0x7BCC8504u},
      {4294967295u, 4294967295u, 0x1B652C20u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mixRunSeed(c.sweep, c.run), c.seed) << c.sweep << " " << c.run;
  }
  // Neighbouring runs and neighbouring sweeps get unrelated seeds, all distinct here.
  std::set<uint32_t> seeds;
  // 4 sweeps × 256 runs must give 1024 distinct seeds, and runs 0 and 1 of sweep 7 must differ
  // above the low 16 bits.
  for (uint32_t sweep = 0; sweep < 4; ++sweep) {
    for (uint32_t run = 0; run < 256; ++run) seeds.insert(mixRunSeed(sweep, run));
  }
  EXPECT_EQ(seeds.size(), 1024u);
  EXPECT_GT(mixRunSeed(7, 1) ^ mixRunSeed(7, 0), 0xFFFFu);
}

// The bound here is food_cells ≤ width·height − hunters: 200 − 170 = 30 still holds, 200 − 171 =
// 29 does not. Combinations are tried with the last variation fastest, so width=20 hunters=40
// passes and width=4 hunters=12 (40 − 12 = 28) is named before width=4 hunters=40 is reached.
TEST(SweepPlan, NamesTheFirstCombinationThatBreaksADependentBound) {
  const RunParameter& width = *findParameter("width");
  const RunParameter& hunters = *findParameter("hunters");
  struct Case {
    std::vector<Variation> variations;
    std::string error;  // empty: the plan holds
  };
  const std::vector<Case> cases{
      {{{&hunters, {1, 100, 170}}}, ""},
      {{{&hunters, {100, 171}}},
       "the combination hunters=171 breaks a bound: food_cells=30 is out of range (0 to 29, "
       "with width=20 height=10 hunters=171)"},
      {{{&width, {20, 4}}, {&hunters, {12, 40}}},
       "the combination width=4 hunters=12 breaks a bound: food_cells=30 is out of range (0 to "
       "28, with width=4 height=10 hunters=12)"},
      {{{&width, {20, 2}}},
       "the combination width=2 breaks a bound: food_cells=30 is out of range (0 to 8, with "
       "width=2 height=10 hunters=12)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(errorOf([&] { SweepPlan(BASE, c.variations, 1, 0).check(); }), c.error);
  }
}

}  // namespace hunters
