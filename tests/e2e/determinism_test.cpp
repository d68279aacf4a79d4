// The seed and the answers fix a whole run. The executable seeds from the
// clock, so these runs go through the library with a seed of their own.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "support/test_files.h"
#include "output/console_map.h"
#include "run/program.h"
#include "run/random_source.h"

namespace {

struct RunOutput {
  int status = -1;
  std::string console;
  std::string errors;
  std::string report;
  std::string log;
};

RunOutput runSeeded(uint32_t seed, const std::string& answers) {
  TemporaryDirectory directory;
  randomSource().seed(seed);
  std::istringstream in(answers);
  std::ostringstream out;
  std::ostringstream errors;
  Console console{out, false};
  RunOutput result;
  result.status = runProgram(in, console, errors, directory.path());
  result.console = out.str();
  result.errors = errors.str();
  result.report = readFile(directory.path() / "gen_output.dat");
  result.log = readFile(directory.path() / "log_output.dat");
  return result;
}

TEST(Determinism, TheSameSeedAndAnswersWriteTheSameFilesAndADifferentSeedDoesNot) {
  // 20 x 10 world, 100 hunters, 20 food cells, some cost and consumption so
  // that fights, sharing and deaths all take part; 3 generations of 8 rounds.
  const std::string answers = "20 10 100 20 4 6 1 1 2 1 0 4 30 3 8 0\n";
  const RunOutput first = runSeeded(20240601, answers);
  const RunOutput second = runSeeded(20240601, answers);
  const RunOutput other = runSeeded(20240602, answers);

  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_EQ(first.errors, "");
  // The comparison means something only if chance had a say in the run.
  EXPECT_NE(first.log.find(" attacks hunter "), std::string::npos);
  EXPECT_NE(first.log.find(" shares with hunter "), std::string::npos);
  EXPECT_NE(first.report.find("***Generation 2***"), std::string::npos);

  EXPECT_EQ(second.status, 0);
  EXPECT_TRUE(second.report == first.report) << "the reports differ";
  EXPECT_TRUE(second.log == first.log) << "the logs differ";
  EXPECT_TRUE(second.console == first.console) << "the maps differ";

  EXPECT_EQ(other.status, 0);
  EXPECT_FALSE(other.report == first.report) << "another seed wrote the same report";
  EXPECT_FALSE(other.log == first.log) << "another seed wrote the same log";
}

}  // namespace
