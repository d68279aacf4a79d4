/*
 * Checks whole runs of the simulation from start to end. simulate runs runWithStandardOutputs with
 * a fixed seed into a temporary directory and captures the console text, the error text and the
 * exit status. Each test compares log_output.dat, gen_output.dat and the console maps with text it
 * builds itself. quietLog rebuilds the log of a run with no meetings, and the report check replays
 * creation's RandomSource draws to learn the hunter's power and strategy. Later tests cover
 * extinction, rounds after every hunter has died, an unopenable report, truncation, and input that
 * ends early. The last test requires RunStepper to tell the same events, in the same order, as
 * runSimulation.
 */
#include "model/simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "programs/hunters/program.h"
#include "support/diagnostics.h"
#include "support/run_parameters.h"
#include "support/test_files.h"

namespace hunters {

namespace {

// One hunter alone in a 3 × 3 world: nobody to meet, so the run is plain to follow.
RunParameters loneHunter() { return answered({3, 3, 1, 0, 1, 5, 1, 0, 0, 0, 0, 3, 10, 2, 2, 0}); }

// The log of a run in which no two hunters ever meet.
std::string quietLog(int32_t generations, int32_t rounds) {
  // Each generation adds its three set-up lines and one start/end pair per round. For example,
  // quietLog(2, 1) holds two generation blocks of one round each, which is the log the extinction
  // test expects.
  std::string log = "*****Running the simulation...*****\n";
  for (int32_t g = 1; g <= generations; ++g) {
    log += "*****Generation " + std::to_string(g) + " starting...*****\n\n";
    log += "World Initialized.\nHunters Placed.\nFood Placed.\n";
    for (int32_t r = 1; r <= rounds; ++r) {
      log += "**Round " + std::to_string(r) + " starting...**\n";
      log += "**...Round " + std::to_string(r) + " ending.**\n";
    }
    log += "\n*****...Generation " + std::to_string(g) + " ending.*****\n";
  }
  return log + "*****...ending the simulation*****\n";
}

// Everything a run leaves outside the files: how it ended, what it drew on the console, and what
// it wrote to the error stream.
struct RunResult {
  ExitStatus status;
  std::string console;
  std::string errors;
};

RunResult simulate(const RunParameters& p, const TemporaryDirectory& directory, uint32_t seed) {
  std::ostringstream out;
  CapturedErrors errors;
  Console console{out};
  const ExitStatus status =
      runWithStandardOutputs(p, seed, console, errors.hunters, directory.path());
  return {status, out.str(), errors.str()};
}

// Counts newline characters, so a last line without a newline is not counted.
size_t countLines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(Simulation, LoneHunterOverTwoGenerationsWritesTheExactLogAndReport) {
  const TemporaryDirectory directory;
  const RunResult run = simulate(loneHunter(), directory, 42);
  EXPECT_EQ(run.status, ExitStatus::Success);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(readTextFile(directory.path() / "log_output.dat"), quietLog(2, 2));

  // Creation draws its power, then its first strategy; it eats nothing, ends
  // each generation with 5 - 2 food and survives, so nothing else changes.
  RandomSource draws(42);
  // These two draws follow creation's order for the only hunter: power first, then the strategy
  // index 0 attack, 1 share, 2 hoard. world_test checks that order.
  const int32_t power = draws.draw() % 11;
  const int32_t strategy = draws.draw() % 3;
  const std::string powerText = std::to_string(power);
  std::string report;
  // Both generations report the same census, because the hunter survives with the same power and
  // strategy and its scores do not change.
  for (int g = 1; g <= 2; ++g) {
    report += "***Generation " + std::to_string(g) + "***\nStategies at beginning\n";
    report += "----------------------\n";
    report += "Number of Agents attacking: " + std::string(strategy == 0 ? "1" : "0") + "\n";
    report += "Number of Agents sharing: " + std::string(strategy == 1 ? "1" : "0") + "\n";
    report += "Number of Agents hoarding: " + std::string(strategy == 2 ? "1" : "0") + "\n\n";
    report += "Stategies at end\n----------------------\n";
    const char* names[] = {"attacking", "sharing", "hoarding"};
    for (int c = 0; c < 3; ++c) {
      report += std::string("Number of Agents ") + names[c] + ": ";
      // Only the row for the hunter's strategy shows one living agent and its power; the other two
      // rows show zeros.
      report += c == strategy ? "1 (Alive: 1, Dead: 0) (Average Power: " + powerText + ")\n"
                              : "0 (Alive: 0, Dead: 0) (Average Power: 0)\n";
    }
    report += "Overall Average Power: " + powerText + "\nTotal Survival Rate: 100%\n\n\n";
  }
  EXPECT_EQ(readTextFile(directory.path() / "gen_output.dat"), report);

  // The empty world, one map per round, then the closing newline.
  const std::string letter = strategy == 0 ? "A" : (strategy == 1 ? "S" : "H");
  // The world is 3 × 3, so each map takes three lines. The count is the empty map, plus 2
  // generations × 2 rounds = 4 maps, giving 3 × 5 = 15 lines, plus the closing newline: 16.
  ASSERT_EQ(countLines(run.console), 3 * (1 + 2 * 2) + 1);
  EXPECT_EQ(run.console.substr(0, 12), "   \n   \n   \n");
  // Each map is three rows of three cells plus newlines, 12 characters. Maps 1 to 4 sit at offsets
  // 12 to 59, and each must hold the hunter's letter once and 8 blanks, wherever the hunter
  // stands.
  for (size_t map = 1; map < 5; ++map) {
    const std::string drawn = run.console.substr(map * 12, 12);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), letter[0]), 1) << drawn;
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), ' '), 8) << drawn;
  }
  EXPECT_EQ(run.console.back(), '\n');
  // Offset 60 is just past the fifth map, so only the closing newline may remain.
  EXPECT_EQ(run.console.substr(60), "\n");
}

TEST(Simulation, ExtinctionInAMiddleGenerationEndsTheRunThere) {
  // A lone hunter with no food of its own lives only if it ends a round beside
  // the one food cell; some seed lets it survive generation 1 and starve in 2.
  const RunParameters p = answered({5, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 10, 4, 1, 0});
  // The seed that gives this story is not known in advance, so seeds are tried until a report has
  // a generation 2, mentions extinction, and has no generation 3.
  for (uint32_t seed = 1; seed < 500; ++seed) {
    const TemporaryDirectory directory;
    const RunResult run = simulate(p, directory, seed);
    const std::string report = readTextFile(directory.path() / "gen_output.dat");
    if (report.find("***Generation 2***") == std::string::npos ||
        report.find("extinction") == std::string::npos ||
        report.find("***Generation 3***") != std::string::npos) {
      continue;
    }
    // One round per generation, and no meetings since the hunter is alone, so the log matches
    // quietLog for two generations of one round.
    EXPECT_EQ(readTextFile(directory.path() / "log_output.dat"), quietLog(2, 1));
    const std::string ending =
        "Total Survival Rate: 0%\n\n\nSimulation ended due to total extinction of all agents.\n";
    EXPECT_EQ(report.substr(report.size() - ending.size()), ending);
    // Generation 1 must close with every hunter alive before generation 2 begins, so the
    // extinction happens in the second generation.
    EXPECT_NE(report.find("Total Survival Rate: 100%\n\n\n***Generation 2***"), std::string::npos);
    // The 5 × 1 world draws one-line maps: the empty one plus one for each of the two single-round
    // generations.
    EXPECT_EQ(countLines(run.console), 3 + 1);  // three one-line maps, then the newline
    EXPECT_EQ(run.status, ExitStatus::Success);
    return;
  }
  FAIL() << "no seed below 500 gives an extinction in generation 2";
}

TEST(Simulation, EveryRoundRunsAfterAllHaveDied) {
  // Four hunters with no food to start with: the test expects every round of the generation to
  // still be logged and no second generation to begin.
  const RunParameters p = answered({3, 3, 4, 0, 1, 0, 1, 0, 0, 0, 0, 1, 10, 3, 3, 0});
  const TemporaryDirectory directory;
  const RunResult run = simulate(p, directory, 3);
  const std::string log = readTextFile(directory.path() / "log_output.dat");
  // Whatever meetings happen, hunters holding 0 food keep 0, so all starve in round 1.
  EXPECT_NE(log.find("**Round 3 starting...**\n**...Round 3 ending.**\n\n*****...Generation 1 "
                     "ending.*****\n*****...ending the simulation*****\n"),
            std::string::npos);
  EXPECT_EQ(log.find("Generation 2"), std::string::npos);
  // Skipping 24 characters passes the empty map and round 1's map. Rounds 2 and 3 draw empty 3 × 3
  // worlds, because no hunter lives to be shown.
  EXPECT_EQ(run.console.substr(12 * 2), "   \n   \n   \n   \n   \n   \n\n");  // rounds 2, 3
}

TEST(Simulation, UnopenableReportLeavesTheLogWholeAndFailsTheRun) {
  const TemporaryDirectory directory;
  // A directory takes the report's name, so opening gen_output.dat for writing must fail while the
  // log can still be written.
  std::filesystem::create_directory(directory.path() / "gen_output.dat");
  const RunResult run = simulate(loneHunter(), directory, 8);
  EXPECT_EQ(readTextFile(directory.path() / "log_output.dat"), quietLog(2, 2));
  // With the system's reason, in its own words ("Is a directory" here, "Permission denied" on
  // Windows).
  const std::string warning = "hunters: warning: could not open gen_output.dat for writing: ";
  // rfind with start 0 matches only at the beginning, so this tests that the errors start with the
  // warning.
  EXPECT_EQ(run.errors.rfind(warning, 0), 0u) << run.errors;
  // More than the warning plus a newline means some reason from the system follows it.
  EXPECT_GT(run.errors.size(), warning.size() + 1);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1);
  EXPECT_EQ(run.status, ExitStatus::Failure);
  // The console still shows all five maps, so a failed report does not cut the run short.
  EXPECT_EQ(countLines(run.console), 3 * 5 + 1);
}

TEST(Simulation, FilesAreTruncatedByEveryRun) {
  const TemporaryDirectory directory;
  // Both files begin longer than anything the run writes. The exact match of the log and the
  // missing x in the report show that no earlier bytes survive.
  writeFile(directory.path() / "gen_output.dat", std::string(5000, 'x'));
  writeFile(directory.path() / "log_output.dat", std::string(5000, 'y'));
  simulate(loneHunter(), directory, 8);
  EXPECT_EQ(readTextFile(directory.path() / "log_output.dat"), quietLog(2, 2));
  EXPECT_EQ(readTextFile(directory.path() / "gen_output.dat").find('x'), std::string::npos);
}

TEST(Program, EndOfInputDuringTheDialogueLeavesEarlierFilesUntouched) {
  const TemporaryDirectory directory;
  writeFile(directory.path() / "gen_output.dat", "earlier report\n");
  writeFile(directory.path() / "log_output.dat", "earlier log\n");
  // Only six answers are given, fewer than a run needs, so the dialogue meets the end of input.
  std::istringstream in("20 20 10 5 3 10\n");
  std::ostringstream out;
  CapturedErrors errors;
  Console console{out};
  EXPECT_EQ(runProgram(in, console, errors.hunters, directory.path(), 1), ExitStatus::Failure);
  EXPECT_EQ(errors.str(), "hunters: input ended before all run parameters were entered\n");
  // Both files keep their earlier bytes, so a failed dialogue ends before either output file is
  // truncated.
  EXPECT_EQ(readFile(directory.path() / "gen_output.dat"), "earlier report\n");
  EXPECT_EQ(readFile(directory.path() / "log_output.dat"), "earlier log\n");
}

}  // namespace hunters

namespace hunters {
namespace {

// Every event a run tells, written down in order.
class EventLog final : public RunObserver {
 public:
  // One line per event, so two runs can be compared with a single string equality.
  std::string text;
  void runStarted(const RunParameters&, uint32_t seed, const World&) override {
    text += "start " + std::to_string(seed) + "\n";
  }
  void generationStarted(int32_t g) override { text += "g" + std::to_string(g) + "\n"; }
  void generationSetUp(int32_t, SetUpStage stage, const World&) override {
    text += "setup " + std::to_string(static_cast<int>(stage)) + "\n";
  }
  void openingCensus(int32_t, const GenerationStats& s) override {
    text += "open " + std::to_string(s.attackingCount) + "\n";
  }
  void roundStarted(int32_t g, int32_t r) override {
    text += "r" + std::to_string(g) + "." + std::to_string(r) + "\n";
  }
  void encounter(const Encounter& e) override {
    text += "meet " + std::to_string(e.initiator.id) + " " + std::to_string(e.partner.id) + "\n";
  }
  // Counting the living at each round's end makes any difference in deaths between the two drivers
  // show up in the text.
  void roundEnded(int32_t, int32_t, const World& world) override {
    int32_t living = 0;
    for (const Hunter& hunter : world.hunters) living += hunter.isAlive() ? 1 : 0;
    text += "end " + std::to_string(living) + "\n";
  }
  void closingCensus(int32_t, const GenerationStats& s) override {
    text += "close " + std::to_string(s.survivors()) + "\n";
  }
  void reproduced(int32_t, std::span<const Birth> births) override {
    text += "births " + std::to_string(births.size()) + "\n";
  }
  void generationEnded(int32_t g) override { text += "/g" + std::to_string(g) + "\n"; }
  void runEnded(const RunEnd& end) override {
    // extinct is written as 0 or 1 by std::to_string.
    text += "over " + std::to_string(end.generationsRun) + " " + std::to_string(end.extinct) + "\n";
  }
};

}  // namespace

// A run a round at a time tells what the whole run tells, in the same order:
// a calm run, one that dies out, and one ended by a rule.
TEST(RunStepper, StepsThroughTheSameRunAsTheDriver) {
  struct Case {
    const char* name;
    RunParameters parameters;
    // nullptr means the run has no extra rule that ends it.
    EndRule endsHere;
  };
  const RunParameters crowded = answered({8, 5, 20, 10, 3, 10, 1, 1, 0, 0, 0, 3, 20, 4, 6, 0});
  const std::vector<Case> cases{
      {"crowded", crowded, nullptr},
      {"starving", answered({6, 3, 4, 0, 1, 0, 1, 0, 0, 0, 0, 2, 9, 3, 5, 0}), nullptr},
      {"ended by a rule after its second generation", crowded,
       [generation = 0](const GenerationStats&) mutable { return ++generation == 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventLog whole;
    // Same parameters and same seed 11 for both drivers, so their draws and events must match line
    // for line.
    const RunEnd end = runSimulation(c.parameters, 11, whole, nullptr, c.endsHere);
    EventLog stepped;
    RunStepper stepper(c.parameters, 11, stepped, c.endsHere);
    EXPECT_EQ(stepper.generation(), 0);
    EXPECT_EQ(stepper.round(), 0);
    int32_t steps = 0;
    // Each successful step plays one round. round() counts 1 to roundCount and starts again, so
    // with 3 rounds steps 1 to 6 give rounds 1, 2, 3, 1, 2, 3.
    while (stepper.step()) {
      ++steps;
      EXPECT_EQ(stepper.round(), (steps - 1) % c.parameters.roundCount + 1);
    }
    EXPECT_EQ(stepped.text, whole.text);
    // Steps equal generations times rounds, so the stepper never stops partway through a
    // generation.
    EXPECT_EQ(steps, end.generationsRun * c.parameters.roundCount);
    EXPECT_TRUE(stepper.over());
    EXPECT_EQ(stepper.end().generationsRun, end.generationsRun);
    EXPECT_EQ(stepper.end().extinct, end.extinct);
    EXPECT_FALSE(stepper.step()) << "nothing after the end";
  }
}

}  // namespace hunters
