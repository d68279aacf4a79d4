// A few hundred rounds of the largest world, kept crowded: nobody starves, so
// every round has hundreds of encounters. In the sanitizer build this is where
// a leak, a stray write or an overflow in a long run would show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "output/console_map.h"
#include "programs/hunters/program.h"
#include "support/diagnostics.h"
#include "support/report_reader.h"
#include "support/test_files.h"

namespace hunters {

namespace {

TEST(Soak, TheLargestCrowdedWorldRunsHundredsOfRoundsAndStaysWhole) {
  // 75 x 22 world, 1200 hunters, 300 food cells worth 3, start food 10, no
  // consumption and no attack cost (nobody dies), vision 10, power up to 100,
  // 2 generations of 150 rounds.
  const std::string answers = "75 22 1200 300 3 10 0 0 0 0 0 10 100 2 150 0\n";
  TemporaryDirectory directory;
  std::istringstream in(answers);
  std::ostringstream out;
  CapturedErrors errors;
  Console console{out};
  ASSERT_EQ(runProgram(in, console, errors.hunters, directory.path(), 4242), ExitStatus::Success)
      << errors.str();
  EXPECT_EQ(errors.str(), "");

  // 1 + 2 x 150 maps of 22 lines of 75 squares, then the final newline, behind the dialogue.
  const std::string lastPrompt = "Enter sleep delay (in milliseconds, min 0): ";
  const size_t mapsStart = out.str().find(lastPrompt);
  ASSERT_NE(mapsStart, std::string::npos);
  const std::string maps = out.str().substr(mapsStart + lastPrompt.size());
  EXPECT_EQ(maps.size(), 301u * 22u * 76u + 1u);
  EXPECT_EQ(std::count(maps.begin(), maps.end(), '\n'), 301 * 22 + 1);
  EXPECT_EQ(maps.find_first_not_of(" +ASHN\n"), std::string::npos);

  const std::string log = readTextFile(directory.path() / "log_output.dat");
  EXPECT_TRUE(
      log.ends_with("**...Round 150 ending.**\n\n*****...Generation 2 ending.*****\n"
                    "*****...ending the simulation*****\n"));
  EXPECT_NE(log.find(" attacks hunter "), std::string::npos);

  const std::vector<GenerationReport> report =
      readReport(readTextFile(directory.path() / "gen_output.dat"));
  ASSERT_EQ(report.size(), 2u);
  for (const GenerationReport& g : report) {
    expectCensusAddsUp(g, 1200, 100);
    EXPECT_EQ(g.survivalRate, "100");
  }
}

}  // namespace

}  // namespace hunters
