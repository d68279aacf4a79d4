// The seed and the answers fix a whole run, and a run shares nothing with
// another: these runs go through the library, each with a seed of its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <thread>

#include "output/console_map.h"
#include "programs/hunters/program.h"
#include "support/diagnostics.h"
#include "support/test_files.h"

namespace hunters {

namespace {

struct RunOutput {
  ExitStatus status = ExitStatus::Failure;
  std::string console;
  std::string errors;
  std::string report;
  std::string log;
};

RunOutput runSeeded(uint32_t seed, const std::string& answers) {
  TemporaryDirectory directory;
  std::istringstream in(answers);
  std::ostringstream out;
  CapturedErrors errors;
  Console console{out};
  RunOutput result;
  result.status = runProgram(in, console, errors.hunters, directory.path(), seed);
  result.console = out.str();
  result.errors = errors.str();
  result.report = readTextFile(directory.path() / "gen_output.dat");
  result.log = readTextFile(directory.path() / "log_output.dat");
  return result;
}

TEST(Determinism, TheSameSeedAndAnswersWriteTheSameFilesAndADifferentSeedDoesNot) {
  // 20 x 10 world, 100 hunters, 20 food cells, some cost and consumption so
  // that fights, sharing and deaths all take part; 3 generations of 8 rounds.
  const std::string answers = "20 10 100 20 4 6 1 1 2 1 0 4 30 3 8 0\n";
  const RunOutput first = runSeeded(20240601, answers);
  const RunOutput second = runSeeded(20240601, answers);
  const RunOutput other = runSeeded(20240602, answers);

  ASSERT_EQ(first.status, ExitStatus::Success) << first.errors;
  EXPECT_EQ(first.errors, "");
  // The comparison means something only if chance had a say in the run.
  EXPECT_NE(first.log.find(" attacks hunter "), std::string::npos);
  EXPECT_NE(first.log.find(" shares with hunter "), std::string::npos);
  EXPECT_NE(first.report.find("***Generation 2***"), std::string::npos);

  EXPECT_EQ(second.status, ExitStatus::Success);
  EXPECT_TRUE(second.report == first.report) << "the reports differ";
  EXPECT_TRUE(second.log == first.log) << "the logs differ";
  EXPECT_TRUE(second.console == first.console) << "the maps differ";

  EXPECT_EQ(other.status, ExitStatus::Success);
  EXPECT_FALSE(other.report == first.report) << "another seed wrote the same report";
  EXPECT_FALSE(other.log == first.log) << "another seed wrote the same log";
}

bool operator==(const RunOutput& a, const RunOutput& b) {
  return a.status == b.status && a.console == b.console && a.errors == b.errors &&
         a.report == b.report && a.log == b.log;
}

TEST(Determinism, TwoRunsAtOnceEachWriteWhatTheyWriteAlone) {
  struct Case {
    uint32_t seed;
    std::string answers;
  };
  const Case cases[]{
      {7, "20 10 100 20 4 6 1 1 2 1 0 4 30 3 8 0\n"},
      {4000000000u, "12 8 40 10 3 6 2 1 -1 2 1 5 20 4 10 0\n"},
  };
  const RunOutput alone[]{runSeeded(cases[0].seed, cases[0].answers),
                          runSeeded(cases[1].seed, cases[1].answers)};
  ASSERT_FALSE(alone[0] == alone[1]);
  // Several rounds of two threads, so that the runs' draws interleave in many ways.
  for (int attempt = 0; attempt < 4; ++attempt) {
    RunOutput together[2];
    std::thread first([&] { together[0] = runSeeded(cases[0].seed, cases[0].answers); });
    std::thread second([&] { together[1] = runSeeded(cases[1].seed, cases[1].answers); });
    first.join();
    second.join();
    EXPECT_TRUE(together[0] == alone[0]) << "the first run changed beside another";
    EXPECT_TRUE(together[1] == alone[1]) << "the second run changed beside another";
  }
}

}  // namespace

}  // namespace hunters
