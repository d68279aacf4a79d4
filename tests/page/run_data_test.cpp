/*
 * Checks that runDataJson writes a whole run record as one compact JSON object, by comparing it
 * with the exact text expected for a tiny run.
 */
#include "page/run_data.h"

#include <gtest/gtest.h>

#include "support/run_parameters.h"

namespace hunters {

// A tiny record written out whole: the shape of the document at a glance.
TEST(RunData, WritesTheRunAsOneCompactJsonObject) {
  RunRecord record;
  // The sixteen answers are given in the dialogue's order; only the first fifteen appear, named,
  // in the parameters object, so the sixteenth is not written.
  record.parameters = answered({3, 2, 2, 1, 5, 6, 1, 2, -1, -3, 0, 4, 27, 1, 1, 100});
  // The largest 32-bit unsigned seed must come out as 4294967295, not as a negative number.
  record.seed = 4294967295u;
  // A frame's symbols are one string of width times height characters (3 x 2 = 6); the JSON splits
  // it into rows of width 3, so "+ A S " becomes "+ A" and " S ".
  record.frames.push_back({0, 0, "      ", {}});
  // The living counts are listed in the JSON in the order attacking, sharing, hoarding, undecided.
  record.frames.push_back({1, 1, "+ A S ", {1, 1, 0, 0}});
  GenerationCensus census;
  census.generation = 1;
  // Census fields left unset come out as 0, such as start_sharing and avg_power_hoarding.
  census.opening.attackingCount = 1;
  census.opening.hoardingCount = 1;
  census.closing.attackingAlive = 1;
  census.closing.sharingAlive = 1;
  census.closing.attackingAveragePower = 20;
  census.closing.sharingAveragePower = 7;
  census.closing.overallAveragePower = 13;
  // A survival rate of 100.0 is written as 100, with no fractional part.
  census.closing.survivalRate = 100.0;
  record.census.push_back(census);

  EXPECT_EQ(runDataJson(record),
            R"({"parameters":{"width":3,"height":2,"hunters":2,"food_cells":1,"food_value":5,)"
            R"("start_food":6,"consumption":1,"attack_cost":2,"attack_offset":-1,)"
            R"("share_offset":-3,"hoard_offset":0,"vision":4,"max_power":27,"generations":1,)"
            R"("rounds":1},"seed":4294967295,"frames":[)"
            R"({"generation":0,"round":0,)"
            R"("living":{"attacking":0,"sharing":0,"hoarding":0,"undecided":0},)"
            R"("rows":["   ","   "]},)"
            R"({"generation":1,"round":1,)"
            R"("living":{"attacking":1,"sharing":1,"hoarding":0,"undecided":0},)"
            R"("rows":["+ A"," S "]}],)"
            R"("census":[{"generation":1,"start_attacking":1,"start_sharing":0,)"
            R"("start_hoarding":1,"end_attacking_alive":1,"end_attacking_dead":0,)"
            R"("end_sharing_alive":1,"end_sharing_dead":0,"end_hoarding_alive":0,)"
            R"("end_hoarding_dead":0,"avg_power_attacking":20,"avg_power_sharing":7,)"
            R"("avg_power_hoarding":0,"avg_power":13,"survival_rate":100}]})");
}

}  // namespace hunters
