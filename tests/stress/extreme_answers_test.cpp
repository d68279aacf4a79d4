// Runs whose answers sit on the edges of what the dialogue accepts: the largest
// world packed full, vision and power at the top of the 32-bit range, food,
// costs and offsets at plus or minus two billion. They must finish, and what
// they write must show no value that went round the 32-bit range. (The
// sanitizer build reports any signed overflow on the way as well.)

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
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

constexpr int64_t INT32_TOP = std::numeric_limits<int32_t>::max();
constexpr int64_t INT32_BOTTOM = std::numeric_limits<int32_t>::min();

// The extremes of every number of a kind that the log shows.
struct Extremes {
  int64_t lowest = std::numeric_limits<int64_t>::max();
  int64_t highest = std::numeric_limits<int64_t>::min();
  int64_t seen = 0;

  void add(int64_t value) {
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    ++seen;
  }
};

struct LogFigures {
  Extremes food;  // every food stock and every loot
  Extremes score;
  Extremes power;
  int64_t lines = 0;
};

// The integer that ends just before `end` in `line`, if there is one.
bool numberBefore(const std::string& line, size_t end, int64_t& value) {
  size_t begin = end;
  while (begin > 0 && line[begin - 1] >= '0' && line[begin - 1] <= '9') --begin;
  if (begin == end) return false;
  if (begin > 0 && line[begin - 1] == '-') --begin;
  return std::from_chars(line.data() + begin, line.data() + end, value).ec == std::errc();
}

// Collects the numbers of every narrative line: "N food", "N power" and "[a/s/h]".
LogFigures scanLog(const std::string& log) {
  LogFigures figures;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    start = end + 1;
    ++figures.lines;
    int64_t value = 0;
    for (size_t at = line.find(" food"); at != std::string::npos; at = line.find(" food", at + 1)) {
      if (numberBefore(line, at, value)) figures.food.add(value);
    }
    for (size_t at = line.find(" power)"); at != std::string::npos;
         at = line.find(" power)", at + 1)) {
      if (numberBefore(line, at, value)) figures.power.add(value);
    }
    for (size_t at = line.find('['); at != std::string::npos; at = line.find('[', at + 1)) {
      const char* p = line.data() + at + 1;
      const char* const lineEnd = line.data() + line.size();
      if (p < lineEnd && *p == ' ') ++p;
      for (int k = 0; k < 3; ++k) {
        const auto parsed = std::from_chars(p, lineEnd, value);
        if (parsed.ec != std::errc()) {
          ADD_FAILURE() << "unreadable scores in \"" << line << '"';
          break;
        }
        figures.score.add(value);
        p = parsed.ptr + 1;  // past '/' or ']'
      }
    }
  }
  return figures;
}

struct Case {
  const char* name;
  std::string answers;
  int32_t hunterCount;
  int32_t highestPower;  // the largest power a hunter can be given
  int32_t generations;
  // Signs that no value may leave, given the answers (worked out below).
  bool foodNeverNegative;
  bool foodNeverPositive;
  bool scoresOnlyRise;  // only fall by the single steps of an attacked party
  bool scoresOnlyFall;  // only rise by single steps and tie-breaks
  bool someoneSurvivesEveryGeneration;
};

TEST(ExtremeAnswers, RunsOnTheEdgesOfEveryBoundFinishWithoutAWrappedValue) {
  const Case cases[] = {
      // All 1650 squares hold hunters. Food starts at the top, a meal adds as much
      // again, and nothing takes food away but a theft of half: food never goes
      // below 0 and nobody dies. Every offset is the largest, so a score moves by a
      // gain (never worse than half of a stock) plus 2147483647, or by one step down
      // when an attacked party loses food.
      {"everything at the top",
       "75 22 1650 0 2147483647 2147483647 0 0 2147483647 2147483647 2147483647 2147483647 "
       "2147483647 2 4 0\n",
       1650, 32767, 2, true, false, true, false, true},
      // 1600 hunters and 50 food cells worth nothing. Hunters start with no food and
      // an attack costs 2147483647, so food only goes down from 0: a theft of half
      // a debt moves the debt, and a sharing of debts keeps both in debt. Offsets
      // at the bottom pull every score down but for single steps up.
      {"costs at the top, offsets at the bottom",
       "75 22 1600 50 0 0 0 2147483647 -2147483648 -2147483648 -2000000000 2147483647 32767 2 4 "
       "0\n",
       1600, 32767, 2, false, true, false, true, false},
      // 1500 hunters and 150 food cells worth two billion, a start of two billion and
      // a consumption of two billion: only hunters that eat or steal live past the
      // first round. No attack cost, so food seen in the log is never below 0.
      {"food in billions, offsets of both signs, no power",
       "75 22 1500 150 2000000000 2000000000 2000000000 0 2000000000 -2000000000 2000000000 "
       "2147483647 0 3 3 0\n",
       1500, 0, 3, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory directory;
    std::istringstream in(c.answers);
    std::ostringstream out;
    CapturedErrors errors;
    Console console{out};
    ASSERT_EQ(runProgram(in, console, errors.hunters, directory.path(), 77), ExitStatus::Success)
        << errors.str();

    const std::string log = readTextFile(directory.path() / "log_output.dat");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
    EXPECT_TRUE(log.ends_with("*****...ending the simulation*****\n"));
    const LogFigures figures = scanLog(log);
    ASSERT_GT(figures.food.seen, 0) << "no encounter took place";

    EXPECT_GE(figures.power.lowest, 0);
    EXPECT_LE(figures.power.highest, c.highestPower);
    if (c.foodNeverNegative) {
      EXPECT_GE(figures.food.lowest, 0);
    }
    if (c.foodNeverPositive) {
      EXPECT_LE(figures.food.highest, 0);
    }
    // A score can drift by a step per encounter, a few thousand at most in these
    // runs; one that went round the range would land some two billion away.
    constexpr int64_t DRIFT = 1000000;
    if (c.scoresOnlyRise) {
      EXPECT_GE(figures.score.lowest, -DRIFT);
      EXPECT_GE(figures.score.highest, INT32_TOP / 2) << "the scores never came near the edge";
    }
    if (c.scoresOnlyFall) {
      EXPECT_LE(figures.score.highest, DRIFT);
      EXPECT_LE(figures.score.lowest, INT32_BOTTOM / 2) << "the scores never came near the edge";
    }
    // Whatever the policy at the edge, nothing the log shows lies outside 32 bits.
    EXPECT_GE(figures.food.lowest, INT32_BOTTOM);
    EXPECT_LE(figures.food.highest, INT32_TOP);

    const std::vector<GenerationReport> report =
        readReport(readTextFile(directory.path() / "gen_output.dat"));
    ASSERT_FALSE(report.empty());
    for (const GenerationReport& g : report) expectCensusAddsUp(g, c.hunterCount, c.highestPower);
    if (c.someoneSurvivesEveryGeneration) {
      EXPECT_EQ(report.size(), static_cast<size_t>(c.generations));
      for (const GenerationReport& g : report) EXPECT_EQ(g.survivalRate, "100");
    } else {
      EXPECT_LE(report.size(), static_cast<size_t>(c.generations));
    }
  }
}

}  // namespace

}  // namespace hunters
