/*
 * summaryText turns a RunSummary into the closing text: how the run ended, each strategy's share
 * of all hunters in the final census, the seed and replay command, and a line per output file. The
 * tests compare the whole text of a complete run, the opening lines of an extinction, and the last
 * line for a file that failed.
 */
#include "output/run_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace hunters {

namespace {

// 30 hunters at the end of the last generation: 12 attacking (5 alive), 10
// sharing (4 alive), 8 hoarding (none alive).
GenerationStats finalCensus() {
  // The class totals 12 + 10 + 8 make the 30 hunters passed to RunSummary.
  GenerationStats stats;
  stats.attackingAlive = 5;
  stats.attackingDead = 7;
  stats.sharingAlive = 4;
  stats.sharingDead = 6;
  stats.hoardingAlive = 0;
  stats.hoardingDead = 8;
  return stats;
}

OutputFiles::Outcome written(const char* name) {
  return {name, std::string("/runs/") + name, true, "", true};
}

// Shares are of all 30, to one decimal: 12/30 is 40.0%, 10/30 is 33.3% and 8/30 rounds to 26.7%.
const std::string SHARES =
    "Strategies at the end of generation 4, of all 30 hunters, living and dead:\n"
    "  attacking   40.0%  (12, 5 alive)\n"
    "  sharing     33.3%  (10, 4 alive)\n"
    "  hoarding    26.7%  (8, 0 alive)\n";

}  // namespace

TEST(RunSummary, SaysHowTheRunEndedWhatWasLeftTheSeedAndTheFiles) {
  // Going by the expected texts, the fields are the generation reached and whether all died, the
  // generation count, the round of the extinction, the census, the hunter count, the seed, the
  // replay command and the files.
  const RunSummary complete{{4, false},
                            4,
                            0,
                            finalCensus(),
                            30,
                            2478733140u,
                            "echo 1 2 | hunters --seed 2478733140",
                            {written("gen_output.dat"), written("log_output.dat")}};
  EXPECT_EQ(summaryText(complete),
            "All 4 generations ran.\n" + SHARES +
                "Seed 2478733140 (hunters --seed 2478733140 with the same answers replays it)\n"
                "Replay: echo 1 2 | hunters --seed 2478733140\n"
                "Report: /runs/gen_output.dat\n"
                "Log:    /runs/log_output.dat\n");
}

TEST(RunSummary, AnExtinctionSaysWhenAndThatTheRunEndedThere) {
  GenerationStats census = finalCensus();
  // Moving the living into the dead keeps each class's total, so the shares stay the same and only
  // the alive counts fall to zero.
  census.attackingDead += census.attackingAlive;
  census.sharingDead += census.sharingAlive;
  census.attackingAlive = census.sharingAlive = 0;
  const RunSummary extinct{{2, true}, 4, 7, census, 30, 1, "", {}};
  const std::string text = summaryText(extinct);
  // The text before "Strategies" is exactly the two lines that tell of the extinction.
  EXPECT_EQ(text.substr(0, text.find("Strategies")),
            "Extinction: every hunter was dead by round 7 of generation 2.\n"
            "The run ended there, after 2 of 4 generations.\n");
  EXPECT_NE(text.find("Strategies at the end of generation 2, of all 30 hunters, living and dead:\n"
                      "  attacking   40.0%  (12, 0 alive)\n"),
            std::string::npos)
      << text;
}

TEST(RunSummary, AFileNotWrittenIsSaidSoWithItsReason) {
  struct Case {
    OutputFiles::Outcome file;
    std::string line;
  };
  // A file that never opened shows its reason in parentheses, while one that opened but is not
  // whole shows none. The labels are padded to the same width.
  const Case cases[]{
      {{"gen_output.dat", "/runs/gen_output.dat", false, "Permission denied", false},
       "Report: not written: /runs/gen_output.dat (Permission denied)\n"},
      {{"log_output.dat", "/runs/log_output.dat", false, "Is a directory", false},
       "Log:    not written: /runs/log_output.dat (Is a directory)\n"},
      {{"log_output.dat", "/runs/log_output.dat", true, "", false},
       "Log:    not written whole: /runs/log_output.dat\n"},
  };
  for (const Case& c : cases) {
    const RunSummary summary{{1, false}, 1, 0, finalCensus(), 30, 1, "", {c.file}};
    const std::string text = summaryText(summary);
    // The file's line is compared at the very end of the text, so file lines come last.
    EXPECT_EQ(text.substr(text.size() - c.line.size()), c.line);
  }
  const RunSummary one{{1, false}, 1, 0, finalCensus(), 30, 1, "", {}};
  // For one generation the word is singular, and 21 is the length of "All 1 generation ran.".
  EXPECT_EQ(summaryText(one).substr(0, 21), "All 1 generation ran.");
}

}  // namespace hunters
