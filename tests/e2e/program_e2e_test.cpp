// The real executable, started as a user would start it with redirections:
// answers from a file, standard output and error into files, the report and
// the log written into a directory of its own.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/line_forms.h"
#include "support/report_reader.h"
#include "support/test_files.h"

namespace hunters {

namespace {

namespace fs = std::filesystem;

// The sixteen prompts, in the order the dialogue asks them.
const std::string P1 = "Enter x dimension of world (min 1, max 75): ";
const std::string P2 = "Enter y dimension of world (min 1, max 22): ";
const std::string P3 = "Enter the number of hunters you want: ";
const std::string P4 = "Enter the number of food cells to place each generation: ";
const std::string P5 = "Enter the value of each food cell: ";
const std::string P6 = "Enter amount of food each hunter starts with: ";
const std::string P7 = "Enter amount of food hunters consume each round: ";
const std::string P8 = "Enter the material cost of attacking (in food): ";
const std::string P9 = "Enter the utility offset of attacking: ";
const std::string P10 = "Enter the utility offset of sharing: ";
const std::string P11 = "Enter the utility offset of hoarding: ";
const std::string P12 = "Enter the vision range of hunters (min 1): ";
const std::string P13 = "Enter the maximum power an agent can have (min 0): ";
const std::string P14 = "Enter the number of generations to run (min 1): ";
const std::string P15 = "Enter the number of rounds in each generation (min 1): ";
const std::string P16 = "Enter sleep delay (in milliseconds, min 0): ";
const std::string BAD_DIMENSION = "Invalid dimension.\n";
const std::string BAD_NUMBER = "Invalid number.\n";

const std::string INPUT_ENDED = "hunters: input ended before all run parameters were entered\n";

// A small run in which nobody can starve or be robbed into debt (no
// consumption, no attack cost), so every generation runs all its rounds.
// 5 x 4 world, 6 hunters, 3 food cells, 2 generations of 3 rounds.
const std::string SMALL_RUN = "5 4 6 3 5 10 0 0 -3 4 -5 3 10 2 3 0\n";
// The whole dialogue of SMALL_RUN as the console shows it.
const std::string SMALL_RUN_DIALOGUE = P1 + P2 + "Your world has 20 total grid squares.\n" + P3 +
                                       P4 + P5 + P6 + P7 + P8 + P9 + P10 + P11 + P12 + P13 + P14 +
                                       P15 + P16;

// The log lines of a run that do not depend on chance: everything but the
// encounter narrative, for a run that reaches its last generation.
std::vector<std::string> progressLines(int32_t generations, int32_t rounds) {
  std::vector<std::string> lines{"*****Running the simulation...*****"};
  for (int32_t g = 1; g <= generations; ++g) {
    const std::string n = std::to_string(g);
    lines.insert(lines.end(), {"*****Generation " + n + " starting...*****", "",
                               "World Initialized.", "Hunters Placed.", "Food Placed."});
    for (int32_t r = 1; r <= rounds; ++r) {
      lines.push_back("**Round " + std::to_string(r) + " starting...**");
      lines.push_back("**...Round " + std::to_string(r) + " ending.**");
    }
    lines.insert(lines.end(), {"", "*****...Generation " + n + " ending.*****"});
  }
  lines.push_back("*****...ending the simulation*****");
  return lines;
}

// Checks a complete log: a newline at the end, every line in one of the
// program's forms, the progress lines exactly as expected, and the encounter
// narrative only inside rounds.
void expectCompleteLog(const std::string& log, int32_t generations, int32_t rounds) {
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), '\n');
  std::vector<std::string> progress;
  bool inRound = false;
  for (const std::string& line : splitLines(log)) {
    EXPECT_TRUE(line_forms::isLogLine(line)) << "not a log line: \"" << line << '"';
    if (line_forms::isEncounterLine(line)) {
      EXPECT_TRUE(inRound) << "narrative outside a round: \"" << line << '"';
      continue;
    }
    progress.push_back(line);
    if (line.rfind("**Round ", 0) == 0) inRound = true;
    if (line.rfind("**...Round ", 0) == 0) inRound = false;
  }
  EXPECT_EQ(progress, progressLines(generations, rounds));
}

// Checks that `maps` is exactly `count` maps of `height` lines of `width`
// squares each, then one newline, and returns the maps. The first shows the
// world before anything is placed, so it is blank.
std::vector<std::string> splitMaps(const std::string& maps, int32_t width, int32_t height,
                                   int32_t count) {
  const size_t mapSize = static_cast<size_t>(height) * (static_cast<size_t>(width) + 1);
  EXPECT_EQ(maps.size(), mapSize * static_cast<size_t>(count) + 1);
  EXPECT_EQ(maps.find('\x1b'), std::string::npos) << "an escape sequence went into a file";
  std::vector<std::string> result;
  if (maps.size() != mapSize * static_cast<size_t>(count) + 1) return result;
  EXPECT_EQ(maps.back(), '\n');
  for (int32_t m = 0; m < count; ++m) {
    const std::string map = maps.substr(mapSize * static_cast<size_t>(m), mapSize);
    for (size_t row = 0; row < static_cast<size_t>(height); ++row) {
      const std::string line =
          map.substr(row * (static_cast<size_t>(width) + 1), static_cast<size_t>(width) + 1);
      EXPECT_EQ(line.back(), '\n') << "map " << m << " row " << row;
      EXPECT_EQ(line.find_first_not_of(" +ASHN"), static_cast<size_t>(width))
          << "map " << m << " row " << row << ": \"" << line << '"';
    }
    result.push_back(map);
  }
  if (!result.empty()) {
    std::string blank;
    for (int32_t row = 0; row < height; ++row)
      blank += std::string(static_cast<size_t>(width), ' ') + '\n';
    EXPECT_EQ(result.front(), blank);
  }
  return result;
}

bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// One run of the executable in a fresh directory. The program's working
// directory is a subdirectory, so that the files it writes are the only files
// in it; its input and captured output lie beside it.
class Executable : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(workDirectory()); }

  fs::path workDirectory() const { return root_.path() / "work"; }
  fs::path reportFile() const { return workDirectory() / "gen_output.dat"; }
  fs::path logFile() const { return workDirectory() / "log_output.dat"; }
  std::string output() const { return readFile(root_.path() / "stdout.txt"); }
  std::string errors() const { return readFile(root_.path() / "stderr.txt"); }

  ChildProcess start(const std::string& input, const std::vector<std::string>& arguments = {}) {
    writeFile(root_.path() / "stdin.txt", input);
    return ChildProcess(HUNTERS_EXECUTABLE, workDirectory(), root_.path() / "stdin.txt",
                        root_.path() / "stdout.txt", root_.path() / "stderr.txt", arguments);
  }

  // Runs to the end and returns the raw wait status; fails the test on a hang.
  int run(const std::string& input, const std::vector<std::string>& arguments = {}) {
    ChildProcess child = start(input, arguments);
    EXPECT_TRUE(child.started());
    const std::optional<int> status = child.waitFor(std::chrono::seconds(60));
    if (!status) {
      ADD_FAILURE() << "the program did not end within a minute";
      return -1;
    }
    return *status;
  }

  std::vector<std::string> filesInWorkDirectory() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(workDirectory())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TemporaryDirectory root_;
};

TEST_F(Executable, MessyDialogueIsRepairedAndTheRunThatFollowsIsWhole) {
  const std::string input =
      "0\n"     // width too small
      "76\n"    // width too large
      "abc\n"   // not a number
      "5 4\n"   // width and height on one line
      "21\n"    // more hunters than the 20 squares
      "6xyz\n"  // 6 hunters; the letters spoil the next answer
      "15\n"    // 15 food cells do not fit beside 6 hunters
      + std::string(100, 'q') +
      "3\n"   // 100 characters dropped, then 3 answers
      "-1\n"  // negative food value
      "5\n"
      "99999999999\n"  // beyond 32 bits
      "10\n"
      "0\n0\n"     // consumption, attack cost
      "-3 4 -5\n"  // three offsets, negative ones accepted
      "0\n"        // vision range 0
      + std::string(130, 'z') +
      "\n"  // junk longer than what one rejection drops
      "3\n"
      "10\n"
      "0\n"  // no generations
      "2\n3\n0\n";

  // Worked out by hand from the prompt loop: every rejection repeats its prompt.
  const std::string dialogue = P1 + BAD_DIMENSION + P1 + BAD_DIMENSION + P1 + BAD_DIMENSION + P1 +
                               P2 + "Your world has 20 total grid squares.\n" + P3 + BAD_NUMBER +
                               P3 + P4 + BAD_NUMBER + P4 + BAD_NUMBER + P4 + BAD_NUMBER + P4 + P5 +
                               BAD_NUMBER + P5 + P6 + BAD_NUMBER + P6 + P7 + P8 + P9 + P10 + P11 +
                               P12 + BAD_NUMBER + P12 + BAD_NUMBER + P12 + BAD_NUMBER + P12 + P13 +
                               P14 + BAD_NUMBER + P14 + P15 + P16;

  const int status = run(input);
  EXPECT_TRUE(exitedWith(status, 0)) << "wait status " << status;
  EXPECT_EQ(errors(), "");

  const std::string console = output();
  ASSERT_EQ(console.substr(0, dialogue.size()), dialogue);
  // 1 + 2 generations x 3 rounds maps of 4 lines of 5 squares.
  const std::vector<std::string> maps = splitMaps(console.substr(dialogue.size()), 5, 4, 7);
  for (size_t m = 1; m < maps.size(); ++m) {
    // Nobody dies in this run, and food is only ever eaten.
    EXPECT_EQ(
        std::count_if(maps[m].begin(), maps[m].end(),
                      [](char c) { return std::string("ASHN").find(c) != std::string::npos; }),
        6)
        << "map " << m;
    EXPECT_LE(std::count(maps[m].begin(), maps[m].end(), '+'), 3) << "map " << m;
  }

  expectCompleteLog(readFile(logFile()), 2, 3);
  const std::vector<GenerationReport> report = readReport(readFile(reportFile()));
  ASSERT_EQ(report.size(), 2u);
  for (const GenerationReport& g : report) {
    expectCensusAddsUp(g, 6, 10);
    EXPECT_EQ(g.survivalRate, "100");
  }
}

TEST_F(Executable, InputEndingDuringTheDialogueLeavesEveryFileAlone) {
  struct Case {
    const char* name;
    std::string input;
    std::string console;  // everything standard output receives
    bool earlierRun;      // files of an earlier run lie in the directory
  };
  const Case cases[] = {
      {"no input at all", "", P1 + "\n", false},
      {"no input at all", "", P1 + "\n", true},
      {"after the world size", "5 4\n",
       P1 + P2 + "Your world has 20 total grid squares.\n" + P3 + "\n", true},
      {"on a rejected answer without a newline", "5 4 6 abc",
       P1 + P2 + "Your world has 20 total grid squares.\n" + P3 + P4 + BAD_NUMBER + P4 + "\n",
       false},
      {"on an out-of-range last answer", "0", P1 + BAD_DIMENSION + P1 + "\n", true},
      {"one answer short", "5 4 6 3 5 10 0 0 -3 4 -5 3 10 2 3\n", SMALL_RUN_DIALOGUE + "\n", true},
  };
  const std::string earlierReport = "report of an earlier run\n";
  const std::string earlierLog = "log of an earlier run\nwithout a final newline";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.earlierRun ? ", earlier files" : ", empty directory"));
    fs::remove_all(workDirectory());
    fs::create_directory(workDirectory());
    if (c.earlierRun) {
      writeFile(reportFile(), earlierReport);
      writeFile(logFile(), earlierLog);
    }

    const int status = run(c.input);
    EXPECT_TRUE(exitedWith(status, 1)) << "wait status " << status;
    EXPECT_EQ(errors(), INPUT_ENDED);
    EXPECT_EQ(output(), c.console);
    if (c.earlierRun) {
      EXPECT_EQ(filesInWorkDirectory(),
                (std::vector<std::string>{"gen_output.dat", "log_output.dat"}));
      EXPECT_EQ(readFile(reportFile()), earlierReport);
      EXPECT_EQ(readFile(logFile()), earlierLog);
    } else {
      EXPECT_EQ(filesInWorkDirectory(), std::vector<std::string>{});
    }
  }
}

TEST_F(Executable, AFileThatCannotBeOpenedLeavesTheOtherWholeAndIsReported) {
  struct Case {
    const char* blocked;  // a directory of this name stands where the file should go
    std::string warning;
  };
  const Case cases[] = {
      {"gen_output.dat", "hunters: warning: could not open gen_output.dat for writing: Is a directory\n"},
      {"log_output.dat", "hunters: warning: could not open log_output.dat for writing: Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    fs::remove_all(workDirectory());
    fs::create_directory(workDirectory());
    fs::create_directory(workDirectory() / c.blocked);

    const int status = run(SMALL_RUN);
    EXPECT_TRUE(exitedWith(status, 1)) << "wait status " << status;
    EXPECT_EQ(errors(), c.warning);
    // The console does not notice: the whole dialogue, then every map.
    const std::string console = output();
    ASSERT_EQ(console.substr(0, SMALL_RUN_DIALOGUE.size()), SMALL_RUN_DIALOGUE);
    splitMaps(console.substr(SMALL_RUN_DIALOGUE.size()), 5, 4, 7);

    EXPECT_TRUE(fs::is_directory(workDirectory() / c.blocked));
    EXPECT_TRUE(fs::is_empty(workDirectory() / c.blocked));
    if (c.blocked == std::string("gen_output.dat")) {
      expectCompleteLog(readFile(logFile()), 2, 3);
    } else {
      const std::vector<GenerationReport> report = readReport(readFile(reportFile()));
      ASSERT_EQ(report.size(), 2u);
      for (const GenerationReport& g : report) expectCensusAddsUp(g, 6, 10);
    }
  }
}

TEST_F(Executable, ARunEndedByASignalLeavesOnlyWholeLines) {
  // A crowded world with a pause of 1 ms per round and rounds enough for hours:
  // the signal always finds the run in the middle of its rounds.
  // 40 x 15 world, 300 hunters, 100 food cells, 1 generation of 1000000 rounds.
  const std::string answers = "40 15 300 100 2 10 0 0 0 0 0 5 50 1 1000000 1\n";
  for (const int signalNumber : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signalNumber == SIGTERM ? "SIGTERM" : "SIGINT");
    fs::remove_all(workDirectory());
    fs::create_directory(workDirectory());

    ChildProcess child = start(answers);
    ASSERT_TRUE(child.started());
    // Wait until the third round has begun, so that earlier rounds are fully logged.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (readFile(logFile()).find("**Round 3 starting...**") == std::string::npos) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the run never reached round 3";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    child.signal(signalNumber);
    const std::optional<int> status = child.waitFor(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "the program outlived the signal";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signalNumber)
        << "wait status " << *status;

    const std::string log = readFile(logFile());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n') << "the log ends in the middle of a line";
    for (const std::string& line : splitLines(log)) {
      EXPECT_TRUE(line_forms::isLogLine(line)) << "not a whole log line: \"" << line << '"';
    }
    EXPECT_EQ(log.find("*****...ending the simulation*****"), std::string::npos);
    EXPECT_NE(log.find("**...Round 2 ending.**"), std::string::npos);

    // One generation that never ended: the report holds its opening census alone.
    const std::string report = readFile(reportFile());
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back(), '\n') << "the report ends in the middle of a line";
    const std::vector<std::string> lines = splitLines(report);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "***Generation 1***");
    int32_t counted = 0;
    for (const std::string& line : lines) {
      EXPECT_TRUE(line_forms::isReportLine(line)) << "not a whole report line: \"" << line << '"';
      const size_t colon = line.rfind(": ");
      if (colon != std::string::npos) counted += std::stoi(line.substr(colon + 2));
    }
    EXPECT_EQ(counted, 300);
  }
}

}  // namespace

}  // namespace hunters
