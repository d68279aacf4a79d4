// The real executable on a pseudo-terminal, as a person at a terminal sees
// it: the escape sequences it sends, the frames, the status line and the
// summary, colour and its absence, a terminal too small, signals, and a file
// that cannot be opened.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "model/simulation.h"
#include "output/answers.h"
#include "output/terminal_frame.h"
#include "support/escape_codes.h"
#include "support/golden_runs.h"
#include "support/pseudo_terminal.h"
#include "support/report_reader.h"
#include "support/test_files.h"

namespace hunters {

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// The frames drawn: what lies between each cursor-home and the clear below it.
std::vector<std::string> framesIn(const std::string& shown) {
  std::vector<std::string> frames;
  for (size_t at = shown.find(CURSOR_HOME); at != std::string::npos;
       at = shown.find(CURSOR_HOME, at + 1)) {
    const size_t end = shown.find(CLEAR_BELOW, at);
    frames.push_back(shown.substr(at + CURSOR_HOME.size(),
                                  end == std::string::npos ? std::string::npos : end - at - 3));
  }
  return frames;
}

// The two status lines at the foot of a frame, as read.
std::string statusOf(const std::string& frame) {
  const std::vector<std::string> lines = splitLines(plain(frame));
  return lines.size() < 2 ? "" : lines[lines.size() - 2] + "\n" + lines.back();
}

// "1 hunter", "2 hunters".
std::string counted(int32_t count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// The status lines a run should show, written out here from the run's own
// facts (its answers, its seed, who stands on each map), not by the code that
// draws them: the empty world, then every round until nobody is left.
class ExpectedStatus final : public RunObserver {
 public:
  std::vector<std::string> lines;

  void runStarted(const RunParameters& parameters, uint32_t seed, const World&) override {
    parameters_ = parameters;
    seed_ = std::to_string(seed);
    lines.push_back(
        "The empty world, before generation 1 of " + std::to_string(parameters.generationCount) +
        " | seed " + seed_ + "\n" + counted(parameters.hunterCount, "hunter") + " and " +
        counted(parameters.foodCellCount, "food cell") + " are placed as each generation starts");
  }
  void roundEnded(int32_t generation, int32_t round, const World& world) override {
    if (extinctionRound != 0) return;
    std::array<int32_t, 4> living{};
    for (const Hunter& hunter : world.hunters) {
      if (hunter.isAlive()) ++living[static_cast<size_t>(hunter.strategy())];
    }
    const int32_t total = living[0] + living[1] + living[2] + living[3];
    if (total == 0) extinctionRound = round;
    lines.push_back("Generation " + std::to_string(generation) + " of " +
                    std::to_string(parameters_.generationCount) + ", round " +
                    std::to_string(round) + " of " + std::to_string(parameters_.roundCount) +
                    " | seed " + seed_ + "\n" + std::to_string(total) + " alive: A " +
                    std::to_string(living[0]) + "  S " + std::to_string(living[1]) + "  H " +
                    std::to_string(living[2]) + "  N " + std::to_string(living[3]));
  }
  int32_t extinctionRound = 0;

 private:
  RunParameters parameters_;
  std::string seed_;
};

ExpectedStatus expectedStatus(const GoldenRun& golden) {
  std::istringstream in(golden.answers);
  std::ostringstream prompts;
  ExpectedStatus expected;
  runSimulation(readAnswers(in, prompts).parameters, golden.seed, expected);
  return expected;
}

bool endedWith(const std::optional<int>& status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(work()); }
  fs::path work() const { return root_.path() / "work"; }

  // Options for answers from `answers` (written to a file), on a 100 x 40 UTF-8 xterm.
  PseudoTerminal::Options answeredFrom(const std::string& answers,
                                       std::vector<std::string> arguments = {}) {
    writeFile(root_.path() / "answers.txt", answers);
    PseudoTerminal::Options options;
    options.arguments = std::move(arguments);
    options.input = root_.path() / "answers.txt";
    options.environment = {{"TERM", "xterm"},
                           {"NO_COLOR", std::nullopt},
                           {"LANG", "C.UTF-8"},
                           {"LC_ALL", std::nullopt},
                           {"LC_CTYPE", std::nullopt}};
    return options;
  }

  PseudoTerminal start(const PseudoTerminal::Options& options) {
    if (!options.withoutPrivileges) return PseudoTerminal(HUNTERS_EXECUTABLE, work(), options);
    // The build may lie where an unprivileged user cannot go: a copy can be run.
    const fs::path copy = root_.path() / "hunters";
    fs::copy_file(HUNTERS_EXECUTABLE, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    return PseudoTerminal(copy, work(), options);
  }

  TemporaryDirectory root_;
};

// 5 x 4 world, 6 hunters, nobody starves: 2 generations of 3 rounds, no delay.
const std::string SMALL_RUN = "5 4 6 3 5 10 0 0 -3 4 -5 3 10 2 3 0\n";

}  // namespace

TEST_F(Terminal, ARunIsRedrawnInPlaceWithItsStatusAndEndsWithASummary) {
  const GoldenRun golden = loadGoldenRun("crowded-generations");
  PseudoTerminal terminal =
      start(answeredFrom(golden.answers, {"--seed", std::to_string(golden.seed)}));
  ASSERT_TRUE(terminal.started());
  EXPECT_TRUE(endedWith(terminal.finish(std::chrono::seconds(60)), 0));
  const std::string& shown = terminal.output();

  // The files are those of the same run redirected, byte for byte.
  EXPECT_TRUE(readFile(work() / "gen_output.dat") == golden.report) << "the report differs";
  EXPECT_TRUE(readFile(work() / "log_output.dat") == golden.log) << "the log differs";

  // One clear, with the cursor hidden first; shown again after the last frame.
  EXPECT_EQ(occurrences(shown, CLEAR_SCREEN), 1u);
  ASSERT_NE(shown.find(HIDE_CURSOR), std::string::npos);
  EXPECT_LT(shown.find(HIDE_CURSOR), shown.find(CLEAR_SCREEN));
  EXPECT_GT(shown.rfind(SHOW_CURSOR), shown.rfind(CLEAR_BELOW));
  EXPECT_LT(shown.rfind(HIDE_CURSOR), shown.rfind(SHOW_CURSOR));

  // A frame for the empty world and for each of 4 x 5 rounds, each with the
  // world's 4 rows of 5 squares inside its edges and the status line under it.
  const std::vector<std::string> frames = framesIn(shown);
  const ExpectedStatus expected = expectedStatus(golden);
  ASSERT_EQ(frames.size(), 21u);
  ASSERT_EQ(expected.lines.size(), 21u);
  for (size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const std::vector<std::string> lines = splitLines(plain(frames[f]));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.front(), "┌─────┐");
    for (size_t row = 1; row <= 4; ++row) {
      EXPECT_EQ(lines[row].rfind("│", 0), 0u) << lines[row];
      EXPECT_EQ(visibleWidth(lines[row]), 7) << lines[row];
    }
    EXPECT_EQ(lines[5], "└─────┘");
    EXPECT_EQ(lines[6] + "\n" + lines[7], expected.lines[f]);
  }
  EXPECT_EQ(statusOf(frames.front()),
            "The empty world, before generation 1 of 4 | seed 244652443\n"
            "6 hunters and 5 food cells are placed as each generation starts");
  EXPECT_NE(shown.find("\x1b[32m+"), std::string::npos) << "food is not green";

  // The summary: how it ended, the shares as the report counts them, the seed, the files.
  const std::string summary = plain(shown.substr(shown.rfind(SHOW_CURSOR)));
  const std::vector<GenerationReport> report = readReport(golden.report);
  ASSERT_EQ(report.size(), 4u);
  std::string shares;
  for (size_t c = 0; c < 3; ++c) {
    const ClosingClass& census = report.back().closing[c];
    shares += "(" + std::to_string(census.total) + ", " + std::to_string(census.alive) + " alive)";
  }
  const fs::path directory = fs::canonical(work());
  const std::vector<std::string> lines = splitLines(summary);
  ASSERT_EQ(lines.size(), 10u) << summary;
  EXPECT_EQ(lines[1], "All 4 generations ran.");
  EXPECT_EQ(lines[2], "Strategies at the end of generation 4, of all 6 hunters, living and dead:");
  EXPECT_EQ(lines[3].substr(lines[3].find('(')) + lines[4].substr(lines[4].find('(')) +
                lines[5].substr(lines[5].find('(')),
            shares);
  EXPECT_EQ(lines[6], "Seed 244652443 (hunters --seed 244652443 with the same answers replays it)");
  std::string answers = golden.answers;
  std::replace(answers.begin(), answers.end(), '\n', ' ');
  EXPECT_EQ(lines[7], "Replay: echo " + answers.substr(0, answers.find_last_not_of(' ') + 1) +
                          " | " + HUNTERS_EXECUTABLE + " --seed 244652443");
  EXPECT_EQ(lines[8], "Report: " + (directory / "gen_output.dat").string());
  EXPECT_EQ(lines[9], "Log:    " + (directory / "log_output.dat").string());
}

TEST_F(Terminal, ColourUnlessNoColorIsSetOrTheTerminalIsDumb) {
  struct Case {
    const char* name;
    std::map<std::string, std::optional<std::string>> environment;
    bool colour;
  };
  const Case cases[]{
      {"an xterm", {}, true},
      {"NO_COLOR=1", {{"NO_COLOR", "1"}}, false},
      {"NO_COLOR set but empty", {{"NO_COLOR", ""}}, true},
      {"TERM=dumb", {{"TERM", "dumb"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PseudoTerminal::Options options = answeredFrom(SMALL_RUN, {"--seed", "9"});
    for (const auto& [name, value] : c.environment) options.environment[name] = value;
    PseudoTerminal terminal = start(options);
    EXPECT_TRUE(endedWith(terminal.finish(std::chrono::seconds(60)), 0));
    const std::string& shown = terminal.output();
    ASSERT_EQ(framesIn(shown).size(), 7u);
    for (const char* colour : {"\x1b[32m", "\x1b[1;3"}) {
      EXPECT_EQ(shown.find(colour) != std::string::npos, c.colour) << "colour code " << colour + 1;
    }
    EXPECT_NE(plain(shown).find("Generation 2 of 2, round 3 of 3 | seed 9\n6 alive: A "),
              std::string::npos);
  }
}

TEST_F(Terminal, ATerminalTooSmallIsToldSoBeforeTheRunAndShownNoMap) {
  // The 5 x 4 world's frame is 7 x 6: with the status lines, the cursor's
  // line and room for the status, it needs 20 by 9.
  PseudoTerminal::Options options = answeredFrom(SMALL_RUN, {"--seed", "9"});
  options.columns = 60;
  options.rows = 8;
  PseudoTerminal terminal = start(options);
  EXPECT_TRUE(endedWith(terminal.finish(std::chrono::seconds(60)), 0));
  const std::string& shown = terminal.output();
  const std::string told = "The map needs a terminal of 20 by 9; this one is 60 by 8.\r\n";
  EXPECT_EQ(occurrences(shown, told), 1u) << shown;
  EXPECT_EQ(shown.find('\x1b'), std::string::npos) << "an escape sequence was sent";
  EXPECT_EQ(shown.find("Generation"), std::string::npos) << "a status line was drawn";
  EXPECT_GT(shown.find("All 2 generations ran."), shown.find(told));
  EXPECT_FALSE(readFile(work() / "log_output.dat").empty());
}

// The width a map needs is its frame's: a 20 x 10 world in 60 x 15, whose
// status sentences are shortened to fit.
TEST_F(Terminal, ATwentyByTenWorldIsDrawnInSixtyByFifteen) {
  PseudoTerminal::Options options =
      answeredFrom("20 10 12 30 5 10 1 2 2 1 0 6 20 2 3 0\n", {"--seed", "7"});
  options.columns = 60;
  options.rows = 15;
  PseudoTerminal terminal = start(options);
  EXPECT_TRUE(endedWith(terminal.finish(std::chrono::seconds(60)), 0));
  const std::vector<std::string> frames = framesIn(terminal.output());
  ASSERT_EQ(frames.size(), 7u) << terminal.output();
  for (const std::string& frame : frames) {
    const std::vector<std::string> lines = splitLines(plain(frame));
    ASSERT_EQ(lines.size(), 14u);
    for (const std::string& line : lines) EXPECT_LE(visibleWidth(line), 60) << line;
  }
  EXPECT_EQ(statusOf(frames.front()),
            "The empty world, before generation 1 of 2 | seed 7\n12 hunters and 30 food cells");
}

// Shrunk below the map during a run, the terminal is cleared and told so in
// one line; grown back, it gets the whole map again.
TEST_F(Terminal, AResizeBelowTheMapAndBackGivesTheMessageThenAWholeMap) {
  // 5 x 4 world, 2 generations of 30 rounds, 100 ms a round: 6 seconds.
  PseudoTerminal::Options options =
      answeredFrom("5 4 6 3 5 10 0 0 -3 4 -5 3 10 2 30 100\n", {"--seed", "9"});
  options.columns = 80;
  options.rows = 24;
  PseudoTerminal terminal = start(options);
  ASSERT_TRUE(terminal.readUntil("round 2 of 30", std::chrono::seconds(30)));
  terminal.resize(15, 24);
  const std::string told =
      "The map needs a\r\nterminal of 20\r\nby 9; this one\r\nis 15 by 24.\r\n";
  ASSERT_TRUE(terminal.readUntil(told, std::chrono::seconds(30))) << terminal.output();
  const size_t toldAt = terminal.output().find(told);
  terminal.resize(80, 24);
  EXPECT_TRUE(endedWith(terminal.finish(std::chrono::seconds(60)), 0));
  const std::string& shown = terminal.output();
  EXPECT_EQ(shown.substr(toldAt - CLEAR_SCREEN.size() - CURSOR_HOME.size(),
                         CLEAR_SCREEN.size() + CURSOR_HOME.size()),
            CLEAR_SCREEN + CURSOR_HOME)
      << "the message comes on a cleared screen";
  const std::string after = shown.substr(toldAt + told.size());
  ASSERT_EQ(after.rfind(CLEAR_SCREEN + CURSOR_HOME, 0), 0u) << after.substr(0, 40);
  const std::vector<std::string> lines = splitLines(plain(framesIn(after).front()));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines.front(), "┌─────┐");
  EXPECT_EQ(lines[5], "└─────┘");
  EXPECT_EQ(occurrences(shown, "The map needs"), 1u);
}

// Resized while it waits out a long delay between maps, the terminal is
// redrawn at once, not when the next map comes: too small, it is told so;
// grown back, it gets the same map again, whole.
TEST_F(Terminal, AResizeDuringALongPauseIsFollowedAtOnce) {
  // 5 x 4 world, 1 generation of 2 rounds, 8 seconds a map.
  PseudoTerminal::Options options =
      answeredFrom("5 4 6 3 5 10 0 0 -3 4 -5 3 10 1 2 8000\n", {"--seed", "9"});
  options.columns = 80;
  options.rows = 24;
  PseudoTerminal terminal = start(options);
  ASSERT_TRUE(terminal.readUntil("The empty world", seconds(30))) << terminal.output();
  const auto shownSince = [&terminal](size_t from, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + seconds(2);
    while (terminal.output().find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      terminal.readUntil("\x01 never shown", std::chrono::milliseconds(50));
    }
    return true;
  };
  struct Step {
    const char* name;
    uint16_t columns;
    std::string shown;  // what the redraw must show within 2 s
  };
  const std::vector<Step> steps{
      {"shrunk below the map", 15, "The map needs a\r\nterminal of 20"},
      {"grown back", 80, CLEAR_SCREEN + CURSOR_HOME},
  };
  const auto paused = std::chrono::steady_clock::now();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const size_t before = terminal.output().size();
    terminal.resize(step.columns, 24);
    ASSERT_TRUE(shownSince(before, step.shown)) << terminal.output().substr(before);
    if (step.columns == 80) {
      // The map of the empty world again, not the next one.
      const std::string redrawn = plain(terminal.output().substr(before));
      EXPECT_NE(redrawn.find("The empty world"), std::string::npos) << redrawn;
      EXPECT_EQ(redrawn.find("round 1 of 2"), std::string::npos) << redrawn;
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - paused, seconds(6)) << "the pause was waited out";
  terminal.signal(SIGINT);
  EXPECT_TRUE(terminal.finish(seconds(30)).has_value());
}

// A run typed by hand can be replayed from its summary: the replay line, run
// as it stands by a shell elsewhere, writes the same files, also when the
// program's path needs quoting (a blank and both quotes) and it was started
// from a directory that does.
TEST_F(Terminal, TheSummarysReplayLineWritesTheSameFiles) {
  const fs::path odd = root_.path() / "a b'c \"d\" $HOME";
  fs::create_directory(odd);
  fs::copy_file(HUNTERS_EXECUTABLE, odd / "hunters");
  fs::permissions(odd / "hunters", fs::perms::owner_all);
  struct Case {
    const char* name;
    fs::path program;
    fs::path directory;  // where it runs
    std::string named;   // as the replay line names it
  };
  const std::vector<Case> cases{
      {"the build's own", HUNTERS_EXECUTABLE, work(), HUNTERS_EXECUTABLE},
      {"a path that needs quoting, run from its directory", odd / "hunters", odd,
       "'" + root_.path().string() + "/a b'\\''c \"d\" $HOME/hunters'"},
  };
  // A person's typing, with a refused answer: hunters must be 1 to 20 here.
  const std::vector<std::string> typed{"5",  "4", "99", "6", "3",  "5", "10", "0", "0",
                                       "-3", "4", "-5", "3", "10", "2", "3",  "0"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PseudoTerminal::Options options;
    options.arguments = {"--seed", "31"};
    options.environment = {{"TERM", "xterm"}, {"NO_COLOR", "1"}, {"LANG", "C.UTF-8"}};
    PseudoTerminal terminal(c.program, c.directory, options);
    ASSERT_TRUE(terminal.readUntil("Enter x dimension", std::chrono::seconds(30)));
    for (const std::string& answer : typed) terminal.type(answer + "\r");
    EXPECT_TRUE(endedWith(terminal.finish(std::chrono::seconds(60)), 0));
    EXPECT_NE(terminal.output().find("Invalid number. (1 to 20 with this world)\r\n"),
              std::string::npos)
        << terminal.output();
    const std::string summary =
        plain(terminal.output().substr(terminal.output().rfind("Replay: ")));
    const std::string replay = summary.substr(8, summary.find('\n') - 8);
    EXPECT_EQ(replay, "echo 5 4 6 3 5 10 0 0 -3 4 -5 3 10 2 3 0 | " + c.named + " --seed 31");
    const fs::path elsewhere = root_.path() / "elsewhere";
    fs::remove_all(elsewhere);
    fs::create_directory(elsewhere);
    ChildProcess shell("/bin/sh", elsewhere, "/dev/null", root_.path() / "replay.out",
                       root_.path() / "replay.err", {"-c", replay});
    EXPECT_TRUE(endedWith(shell.wait(), 0)) << readFile(root_.path() / "replay.err");
    for (const char* name : {"gen_output.dat", "log_output.dat"}) {
      EXPECT_FALSE(readFile(c.directory / name).empty());
      EXPECT_TRUE(readFile(elsewhere / name) == readFile(c.directory / name)) << name << " differs";
    }
  }
}

TEST_F(Terminal, ASignalGivesTheCursorBackThenEndsTheRunAsItWould) {
  // 40 x 15 world, 300 hunters, 1 generation of 1000000 rounds, 5 ms a round.
  const std::string answers = "40 15 300 100 2 10 0 0 0 0 0 5 50 1 1000000 5\n";
  struct Case {
    const char* name;
    int signalNumber;
    bool typed;  // Ctrl-C at the keyboard rather than a kill
  };
  const Case cases[]{{"Ctrl-C", SIGINT, true}, {"SIGTERM", SIGTERM, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PseudoTerminal terminal = start(answeredFrom(answers));
    ASSERT_TRUE(terminal.readUntil("round 3 of 1000000", std::chrono::seconds(30)));
    if (c.typed) {
      terminal.type("\x03");
    } else {
      terminal.signal(c.signalNumber);
    }
    const std::optional<int> status = terminal.finish(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "the program outlived the signal";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signalNumber)
        << "wait status " << *status;
    const std::string& shown = terminal.output();
    EXPECT_GT(shown.rfind(SHOW_CURSOR), shown.rfind(HIDE_CURSOR)) << "the cursor stayed hidden";
    EXPECT_GT(shown.rfind("\x1b[0m"), shown.rfind(CLEAR_BELOW)) << "a colour may be left on";
    const std::string log = readFile(work() / "log_output.dat");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n') << "the log ends in the middle of a line";
  }
}

TEST_F(Terminal, ExtinctionEndsTheMapsAndTheSummarySaysWhere) {
  const GoldenRun golden = loadGoldenRun("extinction");
  PseudoTerminal terminal =
      start(answeredFrom(golden.answers, {"--seed", std::to_string(golden.seed)}));
  EXPECT_TRUE(endedWith(terminal.finish(std::chrono::seconds(60)), 0));
  const std::string& shown = terminal.output();
  EXPECT_TRUE(readFile(work() / "gen_output.dat") == golden.report) << "the report differs";
  EXPECT_TRUE(readFile(work() / "log_output.dat") == golden.log) << "the log differs";

  // Everybody is dead before the last of the 5 rounds of a generation: the
  // frames stop with the round that left nobody.
  const std::vector<GenerationReport> report = readReport(golden.report);
  ASSERT_TRUE(!report.empty() && report.back().extinction);
  const size_t generations = report.size();
  const ExpectedStatus expected = expectedStatus(golden);
  ASSERT_GT(expected.extinctionRound, 0);
  ASSERT_LT(expected.extinctionRound, 5) << "pick a run that dies out before its last round";
  const std::vector<std::string> frames = framesIn(shown);
  ASSERT_EQ(frames.size(), expected.lines.size());
  EXPECT_EQ(frames.size(),
            1u + 5u * (generations - 1) + static_cast<size_t>(expected.extinctionRound));
  for (size_t f = 0; f < frames.size(); ++f) EXPECT_EQ(statusOf(frames[f]), expected.lines[f]);
  EXPECT_NE(statusOf(frames.back()).find("\n0 alive:"), std::string::npos);
  const std::string g = std::to_string(generations);
  EXPECT_NE(plain(shown).find("\nExtinction: every hunter was dead by round " +
                              std::to_string(expected.extinctionRound) + " of generation " + g +
                              ".\nThe run ended there, after " + g + " of 4 generations.\n"),
            std::string::npos);
}

TEST_F(Terminal, AFileThatCannotBeOpenedIsSaidWithItsReasonBeforeTheFirstRoundIsShown) {
  struct Case {
    const char* reason;
    bool answersTyped;  // standard input is the terminal, so the run waits for Enter
    std::string hold;
    std::vector<const char*> unopened;
  };
  const Case cases[]{
      {"Is a directory",
       false,
       "The run goes on without gen_output.dat in 3 seconds (Ctrl-C to stop).",
       {"gen_output.dat"}},
      {"Permission denied",
       true,
       "Press Enter to run without gen_output.dat and log_output.dat, or Ctrl-C to stop: ",
       {"gen_output.dat", "log_output.dat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    fs::remove_all(work());
    fs::create_directory(work());
    PseudoTerminal::Options options = answeredFrom(SMALL_RUN);
    if (c.answersTyped) {
      // Nobody may write in the directory; the root of the test may be entered.
      fs::permissions(root_.path(),
                      fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
      fs::permissions(work(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
      options.input.reset();
      options.withoutPrivileges = true;
    } else {
      fs::create_directory(work() / "gen_output.dat");
    }
    PseudoTerminal terminal = start(options);
    ASSERT_TRUE(terminal.started());
    if (c.answersTyped) {
      terminal.type(SMALL_RUN);
      ASSERT_TRUE(terminal.readUntil(c.hold, std::chrono::seconds(30))) << terminal.output();
      // The run holds: nothing of round 1 comes until Enter is pressed.
      EXPECT_FALSE(terminal.readUntil("round 1 of", std::chrono::milliseconds(300)));
      terminal.type("\n");
    }
    EXPECT_TRUE(endedWith(terminal.finish(std::chrono::seconds(60)), 1));
    fs::permissions(work(), fs::perms::owner_all);
    const std::string& shown = terminal.output();

    // Said at once, with the reason: after the empty world, before round 1.
    const size_t emptyWorld = shown.find("The empty world");
    const size_t firstRound = shown.find("Generation 1 of 2, round 1 of 3");
    ASSERT_NE(emptyWorld, std::string::npos);
    ASSERT_NE(firstRound, std::string::npos);
    for (const char* name : c.unopened) {
      const std::string warning =
          std::string("hunters: warning: cannot open ") + name + ": " + c.reason + "\r\n";
      const size_t warned = shown.find(warning);
      ASSERT_NE(warned, std::string::npos) << shown;
      EXPECT_GT(warned, emptyWorld);
      EXPECT_LT(warned, firstRound);
      EXPECT_LT(warned, shown.find(c.hold.substr(0, 20)));
      // The warning at the end says why too, and so does the summary.
      EXPECT_NE(shown.find(std::string("hunters: warning: could not open ") + name +
                           " for writing: " + c.reason + "\r\n"),
                std::string::npos);
      EXPECT_NE(
          plain(shown).find(std::string("not written: ") + (fs::canonical(work()) / name).string() +
                            " (" + c.reason + ")\n"),
          std::string::npos);
    }
    EXPECT_EQ(framesIn(shown).size(), 7u);
  }
}

}  // namespace hunters
