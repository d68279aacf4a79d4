// The recorder keeps what the console and the report show of a run: checked
// against the golden runs' console and report, byte for byte and number for number.

#include "page/run_recorder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/simulation.h"
#include "output/console_map.h"
#include "support/golden_runs.h"
#include "support/page_runs.h"
#include "support/report_reader.h"

namespace hunters {

namespace {

// Each golden run comes with a console transcript, a report, the answers and a seed.
const char* const GOLDEN_RUNS[] = {"crowded-generations", "extinction", "messy-dialogue"};

// The console's output after the dialogue: the maps and the final newline.
std::string mapsOf(const GoldenRun& golden) {
  // rfind takes the last occurrence of the prompt, so a prompt that was asked more than once
  // cannot cut the maps short.
  const std::string lastPrompt = "Enter sleep delay (in milliseconds, min 0): ";
  const size_t at = golden.console.rfind(lastPrompt);
  if (at == std::string::npos) {
    // ADD_FAILURE lets the test go on; the empty string then fails the comparison with the maps.
    ADD_FAILURE() << "no last prompt in the golden console";
    return {};
  }
  return golden.console.substr(at + lastPrompt.size());
}

// Counts the living hunters per strategy straight from the hunter array, at every round's end.
class LivingCounter final : public RunObserver {
 public:
  // One entry is added at each round's end, with four counts indexed by the strategy's value.
  std::vector<std::array<int32_t, 4>> living;
  void roundEnded(int32_t, int32_t, const World& world) override {
    std::array<int32_t, 4> counts{};
    for (const Hunter& hunter : world.hunters) {
      // The strategy's value serves as the index, so the counts line up with Frame::living.
      if (hunter.isAlive()) ++counts[static_cast<size_t>(hunter.strategy())];
    }
    living.push_back(counts);
  }
};

}  // namespace

TEST(RunRecorder, KeepsEveryMapAsTheConsoleDrawsIt) {
  for (const char* name : GOLDEN_RUNS) {
    SCOPED_TRACE(name);
    const GoldenRun golden = loadGoldenRun(name);
    const RunParameters parameters = parametersAnswered(golden.answers);
    RunRecorder recorder;
    runSimulation(parameters, golden.seed, recorder);
    const RunRecord& record = recorder.record();

    std::string drawn;
    for (const Frame& frame : record.frames) {
      // Each row gets its own newline; the console writes one more newline after the last map,
      // hence the extra one added below.
      for (int32_t y = 0; y < parameters.worldHeight; ++y) (drawn += record.row(frame, y)) += '\n';
    }
    // Compared with == under EXPECT_TRUE, so a mismatch prints a short message rather than two
    // whole transcripts.
    EXPECT_TRUE(drawn + "\n" == mapsOf(golden)) << "the maps differ from the console's";
    EXPECT_EQ(record.seed, golden.seed);
    EXPECT_EQ(record.parameters.hunterCount, parameters.hunterCount);
  }
}

TEST(RunRecorder, NumbersTheMapsByGenerationAndRoundAfterTheEmptyWorld) {
  for (const char* name : GOLDEN_RUNS) {
    SCOPED_TRACE(name);
    const RunRecord record = recordGoldenRun(name);
    // Frame 0 is the empty world, followed by rounds 1 to roundCount of each generation run. For
    // example, two generations of 3 rounds give (0,0), (1,1) to (1,3), then (2,1) to (2,3): seven
    // frames.
    std::vector<std::pair<int32_t, int32_t>> expected{{0, 0}};
    for (int32_t g = 1; g <= record.end.generationsRun; ++g) {
      for (int32_t r = 1; r <= record.parameters.roundCount; ++r) expected.emplace_back(g, r);
    }
    std::vector<std::pair<int32_t, int32_t>> numbered;
    for (const Frame& frame : record.frames) numbered.emplace_back(frame.generation, frame.round);
    EXPECT_EQ(numbered, expected);
    // The empty world is all spaces, one per square, with no living hunters.
    EXPECT_EQ(record.frames.front().symbols,
              std::string(static_cast<size_t>(record.parameters.squareCount()), ' '));
    EXPECT_EQ(record.frames.front().living, (std::array<int32_t, 4>{}));
  }
}

TEST(RunRecorder, CountsTheLivingOfEachStrategyOnEveryMap) {
  const GoldenRun golden = loadGoldenRun("crowded-generations");
  RunRecorder recorder;
  LivingCounter counter;
  // Both observers watch the same single run.
  RunObservers both{&recorder, &counter};
  runSimulation(parametersAnswered(golden.answers), golden.seed, both);
  const std::vector<Frame>& frames = recorder.record().frames;
  // The recorder has one frame more than there are round ends: the empty world.
  ASSERT_EQ(frames.size(), counter.living.size() + 1);
  for (size_t i = 1; i < frames.size(); ++i) {
    // Frame i is compared with the count taken at round end i - 1.
    EXPECT_EQ(frames[i].living, counter.living[i - 1]) << "map " << i;
  }
}

TEST(RunRecorder, KeepsBothCensusesOfEveryGenerationAsTheReportWritesThem) {
  for (const char* name : GOLDEN_RUNS) {
    SCOPED_TRACE(name);
    const RunRecord record = recordGoldenRun(name);
    const std::vector<GenerationReport> report = readReport(loadGoldenRun(name).report);
    ASSERT_EQ(record.census.size(), report.size());
    for (size_t g = 0; g < report.size(); ++g) {
      const GenerationCensus& census = record.census[g];
      EXPECT_EQ(census.generation, report[g].number);
      // CENSUS_CLASSES gives each class's member pointers, so one loop checks all three classes.
      for (size_t c = 0; c < 3; ++c) {
        const CensusClassFields& fields = CENSUS_CLASSES[c];
        EXPECT_EQ(census.opening.*fields.count, report[g].opening[c]);
        EXPECT_EQ(census.closing.*fields.alive, report[g].closing[c].alive);
        EXPECT_EQ(census.closing.*fields.dead, report[g].closing[c].dead);
        EXPECT_EQ(census.closing.*fields.averagePower, report[g].closing[c].averagePower);
      }
      EXPECT_EQ(census.closing.overallAveragePower, report[g].overallAveragePower);
      // The survival rate is recomputed from the survivors and the hunter count before it is
      // compared with the report's.
      EXPECT_EQ(expectedSurvivalRate(census.closing.survivors(), record.parameters.hunterCount),
                report[g].survivalRate);
    }
    // Whether the run died out must match the last generation's report.
    EXPECT_EQ(record.end.extinct, report.back().extinction);
  }
}

}  // namespace hunters
