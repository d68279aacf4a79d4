// hunters-lab against hostile paths, rivals, signals and damaged files: each
// case runs the real executable in a directory of its own and checks its exit
// status, its one line on standard error, that nothing outside the path it
// was given changed, and that nothing was left behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lab/tables/census_file.h"
#include "support/file_tree.h"
#include "support/lab_process.h"
#include "support/test_files.h"

namespace hunters {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const Tree& tree) {
  std::vector<std::string> names;
  for (const auto& [name, contents] : tree) names.push_back(name);
  return names;
}

bool isOneLine(const std::string& text) {
  return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

class LabUnderAttack : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work());
    fs::create_directories(outside());
    writeFile(outside() / "victim.txt", "precious\n");
    writeFile(work() / "answers.txt", readFile(fs::path(HUNTERS_EXAMPLES_DIR) / "small-world.txt"));
  }

  fs::path work() const { return root_.path() / "work"; }
  fs::path outside() const { return root_.path() / "outside"; }
  Finished lab(const std::vector<std::string>& arguments) { return runLab(arguments, work()); }

  // A sweep of a few quick runs; `more` adds to its command line.
  std::vector<std::string> sweep(const std::vector<std::string>& more) const {
    std::vector<std::string> arguments =
        words("sweep --answers answers.txt --seed 4 --vary vision=1,2 --repeat 2 --jobs 2");
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }

  // Long runs in which nobody starves, on one job: `repeat` of them, each some
  // tens of milliseconds (several times that under the sanitizers).
  static std::vector<std::string> slowSweep(int repeat) {
    return words(
        "sweep --answers answers.txt --set consumption=0 --set generations=5000 --repeat " +
        std::to_string(repeat) + " --seed 3 --jobs 1");
  }

  // Waits up to 30 s for `file` to hold something.
  static void waitForContent(const fs::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (readFile(file).empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // A refused command: exit 2, one line naming `expected`, and no change anywhere.
  void expectRefused(const std::vector<std::string>& arguments, const std::string& expected) {
    const Tree work = treeOf(this->work());
    const Tree outside = treeOf(this->outside());
    const Finished finished = lab(arguments);
    EXPECT_EQ(finished.status, 2) << finished.errors;
    EXPECT_TRUE(isOneLine(finished.errors)) << finished.errors;
    EXPECT_NE(finished.errors.find(expected), std::string::npos) << finished.errors;
    EXPECT_EQ(treeOf(this->work()), work) << "a refused command changed something";
    EXPECT_EQ(treeOf(this->outside()), outside) << "a refused command changed something";
  }

  TemporaryDirectory root_;
};

// A run's rows as a table part holds them, numbered `run`.
std::string partRows(const std::string& table, uint32_t run) {
  std::istringstream in(table);
  std::string line;
  std::getline(in, line);
  std::string rows;
  while (std::getline(in, line)) {
    if (!line.starts_with("0,")) continue;
    rows += std::to_string(run) + line.substr(1) + '\n';
  }
  return rows;
}

std::string headerOf(const std::string& table) { return table.substr(0, table.find('\n') + 1); }

TEST_F(LabUnderAttack, ResumeOnAMissingTableStartsIt) {
  const Finished plain = lab(sweep({"--csv", "plain.csv"}));
  ASSERT_EQ(plain.status, 0) << plain.errors;
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt == 0 ? "no table yet" : "a finished table");
    const Finished resumed = lab(sweep({"--csv", "resumed.csv", "--resume"}));
    EXPECT_EQ(resumed.status, 0) << resumed.errors;
    EXPECT_EQ(readFile(work() / "resumed.csv"), readFile(work() / "plain.csv"));
  }
  EXPECT_EQ(namesIn(treeOf(work())),
            (std::vector<std::string>{"answers.txt", "plain.csv", "plain.csv.toml", "resumed.csv",
                                      "resumed.csv.toml"}));
}

// Whatever characters a chart's path holds, it never reaches gnuplot as a command.
TEST_F(LabUnderAttack, AChartPathIsNeverReadAsGnuplotCommands) {
  ASSERT_EQ(lab(sweep({"--csv", "t.csv"})).status, 0);
  const std::vector<std::string> paths{
      "x\nsystem(\"touch pwned\")\n#.svg",
      "x'\nsystem('touch pwned')\n#.svg",
      "a \\\nsystem(\"touch pwned\").svg",
      "`touch pwned`$(touch pwned).svg",
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const Finished finished = lab({"plot", "t.csv", "-o", path});
    EXPECT_FALSE(fs::exists(work() / "pwned"));
    if (path.find('\n') != std::string::npos) {
      // A name no table or script could carry is refused like any output's.
      EXPECT_EQ(finished.status, 2);
      EXPECT_NE(finished.errors.find("a file name cannot hold a control character"),
                std::string::npos)
          << finished.errors;
    } else if (finished.status == 0) {
      EXPECT_NE(readFile(work() / path).find("<svg"), std::string::npos);
      fs::remove(work() / path);
    } else {
      // Only a machine without gnuplot may fail, and must say so.
      EXPECT_NE(finished.errors.find("gnuplot was not found"), std::string::npos)
          << finished.errors;
    }
  }
  EXPECT_EQ(namesIn(treeOf(work())),
            (std::vector<std::string>{"answers.txt", "t.csv", "t.csv.toml"}));
}

// What another user may plant beside a target: a link where the lock file goes,
// links and files named like a writer's new file. Nothing outside is touched.
TEST_F(LabUnderAttack, PlantedLinksBesideATargetReachNothingOutside) {
  const fs::path victim = outside() / "victim.txt";
  fs::create_symlink(victim, work() / ".t.csv.lock");
  const Finished locked = lab(sweep({"--csv", "t.csv"}));
  EXPECT_EQ(locked.status, 2);
  EXPECT_TRUE(isOneLine(locked.errors)) << locked.errors;
  EXPECT_EQ(readFile(victim), "precious\n");
  EXPECT_FALSE(fs::exists(work() / "t.csv"));
  fs::remove(work() / ".t.csv.lock");

  fs::create_symlink(victim, work() / ".t.csv.123.tmp");
  writeFile(work() / ".t.csv.456.tmp", "left by a killed run\n");
  const Finished finished = lab(sweep({"--csv", "t.csv"}));
  EXPECT_EQ(finished.status, 0) << finished.errors;
  EXPECT_EQ(readFile(victim), "precious\n");
  EXPECT_EQ(namesIn(treeOf(work())),
            (std::vector<std::string>{"answers.txt", "t.csv", "t.csv.toml"}))
      << "what killed writers left is removed, links without following them";

  // A command refused for a bad argument opens nothing, not even its table.
  expectRefused({"run", "--answers", "answers.txt", "--seed", "x", "--csv", "t.csv"}, "--seed x");
  expectRefused({"run", "--answers", "answers.txt", "--seed", "", "--csv", "t.csv"}, "--seed ''");
}

TEST_F(LabUnderAttack, ASecondCommandOnATableInUseIsRefused) {
  const std::vector<std::string> slow = slowSweep(3);
  const fs::path side = root_.path() / "first.io";
  fs::create_directories(side);
  writeFile(side / "stdin", "");
  ChildProcess first(HUNTERS_LAB_EXECUTABLE, work(), side / "stdin", side / "stdout",
                     side / "stderr", [&] {
                       std::vector<std::string> a = slow;
                       a.insert(a.end(), {"--csv", "t.csv"});
                       return a;
                     }());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(work() / ".t.csv.lock") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Held still while the rivals try, so that it is surely still writing.
  first.signal(SIGSTOP);
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  const std::vector<Case> rivals{
      {"a sweep", sweep({"--csv", "t.csv"})},
      {"a run", words("run --answers answers.txt --seed 1 --csv t.csv")},
      {"a merge", words("merge answers.txt -o t.csv")},
  };
  for (const Case& rival : rivals) {
    SCOPED_TRACE(rival.name);
    const Finished refused = lab(rival.arguments);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.errors,
              "hunters-lab: another hunters-lab is writing t.csv; not writing it at the same "
              "time\n");
  }
  first.signal(SIGCONT);
  const std::optional<int> status = first.waitFor(std::chrono::seconds(120));
  ASSERT_TRUE(status);
  EXPECT_EQ(exitStatusOf(*status), 0) << readFile(side / "stderr");
  std::vector<std::string> alone = slow;
  alone.insert(alone.end(), {"--csv", "alone.csv"});
  ASSERT_EQ(lab(alone).status, 0);
  EXPECT_EQ(readFile(work() / "t.csv"), readFile(work() / "alone.csv"));
  EXPECT_EQ(namesIn(treeOf(work())),
            (std::vector<std::string>{"alone.csv", "alone.csv.toml", "answers.txt", "t.csv",
                                      "t.csv.toml"}));
}

// A writer that ignores the lock adds another sweep's run: the sweep's final
// rewrite finds it and fails rather than keep it.
TEST_F(LabUnderAttack, ASweepRefusesToFinishATableWithAnotherSweepsRows) {
  const Finished other = lab(words("run --answers answers.txt --seed 77 --csv -"));
  ASSERT_EQ(other.status, 0);
  const std::string foreign = other.out.substr(other.out.find('\n') + 1);
  std::vector<std::string> slow = slowSweep(10);
  slow.insert(slow.end(), {"--csv", "t.csv"});
  const fs::path side = root_.path() / "sweep.io";
  fs::create_directories(side);
  writeFile(side / "stdin", "");
  ChildProcess sweeping(HUNTERS_LAB_EXECUTABLE, work(), side / "stdin", side / "stdout",
                        side / "stderr", slow);
  waitForContent(work() / "t.csv");
  // The table has begun: held still while the rival's row goes in.
  sweeping.signal(SIGSTOP);
  std::ofstream(work() / "t.csv", std::ios::app | std::ios::binary) << foreign;
  sweeping.signal(SIGCONT);
  const std::optional<int> status = sweeping.waitFor(std::chrono::seconds(120));
  ASSERT_TRUE(status);
  EXPECT_EQ(exitStatusOf(*status), 1);
  const std::string errors = readFile(side / "stderr");
  EXPECT_TRUE(isOneLine(errors)) << errors;
  EXPECT_NE(errors.find("of another sweep"), std::string::npos) << errors;
}

// Merges open one part at a time: a thousand parts under a limit of 32 open files.
TEST_F(LabUnderAttack, AMergeOfManyPartsKeepsFewFilesOpen) {
  const Finished one = lab(words("run --answers answers.txt --seed 5 --csv -"));
  ASSERT_EQ(one.status, 0);
  constexpr uint32_t PARTS = 1100;
  std::string expected = headerOf(one.out);
  for (uint32_t run = 0; run < PARTS; ++run) {
    // Written in reverse, so that the merge must put them in order.
    const uint32_t number = PARTS - 1 - run;
    writeFile(work() / ("part-" + std::to_string(run) + ".csv"),
              headerOf(one.out) + partRows(one.out, number));
  }
  for (uint32_t run = 0; run < PARTS; ++run) expected += partRows(one.out, run);
  const Finished merged = runProgram(
      "/bin/sh",
      {"-c", "ulimit -n 32 && exec \"$0\" merge part-*.csv -o merged.csv", HUNTERS_LAB_EXECUTABLE},
      work());
  EXPECT_EQ(merged.status, 0) << merged.errors;
  EXPECT_EQ(readFile(work() / "merged.csv"), expected);
}

TEST_F(LabUnderAttack, DamagedOrHugePartsAreRefusedInOneLine) {
  const Finished one = lab(words("run --answers answers.txt --seed 5 --csv -"));
  ASSERT_EQ(one.status, 0);
  const std::string header = headerOf(one.out);
  const std::string rows = partRows(one.out, 0);
  // The rows with field `column` of each set to `value`.
  const auto withField = [&](int column, const std::string& value) {
    std::string changed;
    std::istringstream in(rows);
    for (std::string line; std::getline(in, line);) {
      size_t start = 0;
      for (int field = 0; field < column; ++field) start = line.find(',', start) + 1;
      const size_t end = line.find(',', start);
      changed +=
          line.substr(0, start) + value + (end == std::string::npos ? "" : line.substr(end)) + '\n';
    }
    return changed;
  };
  struct Case {
    const char* name;
    std::string part;
    std::vector<std::string> more;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"nan", header + withField(COLUMN_SURVIVAL_RATE, "nan"), {}, "line 2 is not a census row"},
      {"inf", header + withField(COLUMN_SURVIVAL_RATE, "inf"), {}, "line 2 is not a census row"},
      {"a negative count",
       header + withField(COLUMN_END_ATTACKING_ALIVE, "-1"),
       {},
       "line 2 is not a census row"},
      {"one run numbered 400000000",
       header + partRows(one.out, 400000000),
       {},
       "runs 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 and 399999990 more missing from the parts"},
      {"the highest run there is",
       header + partRows(one.out, 4294967295u),
       {},
       "and 4294967285 more missing from the parts"},
      {"a run beyond those expected",
       header + partRows(one.out, 0) + partRows(one.out, 7),
       {"--runs", "1"},
       "run 7 is beyond the 1 runs expected"},
      {"the last run missing",
       header + partRows(one.out, 0),
       {"--runs", "2"},
       "run 1 missing from the parts"},
      {"the first run missing",
       header + partRows(one.out, 1) + partRows(one.out, 2),
       {},
       "run 0 missing from the parts"},
      {"a run twice",
       header + partRows(one.out, 0) + partRows(one.out, 0),
       {},
       "run 0 doubled in the parts"},
      {"runs out of order",
       header + partRows(one.out, 1) + partRows(one.out, 0),
       {},
       "part part.csv holds run 0 after run 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(work() / "part.csv", c.part);
    std::vector<std::string> arguments = words("merge part.csv -o merged.csv");
    arguments.insert(arguments.end(), c.more.begin(), c.more.end());
    expectRefused(arguments, c.expected);
  }
}

TEST_F(LabUnderAttack, LimitsAreCheckedBeforeAnythingIsWritten) {
  writeFile(work() / "t.csv", "an existing table\n");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"four billion runs",
       words("sweep --answers answers.txt --seed 1 --vary vision=1:65536:1 --vary "
             "max_power=0:65535:1 --csv t.csv"),
       "more than 100000000 runs"},
      {"five thousand jobs",
       words("sweep --answers answers.txt --seed 1 --vary vision=1,2 --jobs 5000 --csv t.csv"),
       "--jobs must be from 1 to 256"},
      {"a page of many gigabytes",
       words("run --answers answers.txt --seed 1 --set generations=1000000 --html p.html"),
       "--html-every"},
      {"an endless answers file", words("run --answers /dev/zero --seed 1 --csv t.csv"),
       "larger than 64 KiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectRefused(c.arguments, c.expected);
  }
}

TEST_F(LabUnderAttack, OutputsThatCannotBeWrittenAreRefusedBeforeAnyRun) {
  fs::create_directory(work() / "directory");
  ASSERT_EQ(lab(sweep({"--csv", "t.csv"})).status, 0);
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"a chart in no directory", words("plot t.csv -o nodir/x.svg"), "cannot write a chart"},
      {"a run's table that is a directory",
       words("run --answers answers.txt --seed 1 --csv directory"), "cannot write a table"},
      {"a page in no directory", words("run --answers answers.txt --seed 1 --html nodir/p.html"),
       "cannot write a page"},
      {"a merge into no directory", words("merge t.csv -o nodir/m.csv"), "cannot write a table"},
      {"a sweep's chart in no directory", sweep({"--csv", "u.csv", "--plot", "nodir/x.svg"}),
       "cannot write a chart"},
      {"a sweep's table in no directory", sweep({"--csv", "nodir/u.csv"}), "cannot write a table"},
      {"a plan's parts with a newline", sweep({"--plan", "plan.txt", "--parts", "a\nb"}),
       "control character"},
      {"a plan with a newline", sweep({"--plan", "plan\n.txt"}), "control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectRefused(c.arguments, c.expected);
  }
}

// Stopped by a signal, a command leaves nothing half done; killed outright, what
// it leaves is removed by the next command on the same target.
TEST_F(LabUnderAttack, SignalsLeaveNothingBehind) {
  const std::vector<std::string> longRun = words(
      "run --answers answers.txt --set consumption=0 --set generations=200000 --seed 1 --csv "
      "t.csv --html p.html --html-every 100000");
  const fs::path side = root_.path() / "run.io";
  fs::create_directories(side);
  writeFile(side / "stdin", "");
  const auto interrupt = [&](int signalNumber) {
    ChildProcess running(HUNTERS_LAB_EXECUTABLE, work(), side / "stdin", side / "stdout",
                         side / "stderr", longRun);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    running.signal(signalNumber);
    const std::optional<int> status = running.waitFor(std::chrono::seconds(10));
    ASSERT_TRUE(status);
    EXPECT_EQ(exitStatusOf(*status), 128 + signalNumber);
  };
  interrupt(SIGTERM);
  EXPECT_EQ(readFile(side / "stderr"),
            "hunters-lab: stopped; the run's table and page were not written\n");
  EXPECT_EQ(namesIn(treeOf(work())), std::vector<std::string>{"answers.txt"});
  interrupt(SIGKILL);
  EXPECT_NE(namesIn(treeOf(work())), std::vector<std::string>{"answers.txt"})
      << "a killed run leaves its unfinished table";
  const Finished next = lab(words("run --answers answers.txt --seed 1 --csv t.csv --html p.html"));
  ASSERT_EQ(next.status, 0) << next.errors;
  EXPECT_EQ(namesIn(treeOf(work())),
            (std::vector<std::string>{"answers.txt", "p.html", "t.csv", "t.csv.toml"}));
}

// Started to ignore SIGTERM (nohup, a batch system), the lab keeps ignoring it.
TEST_F(LabUnderAttack, AnInheritedIgnoreOfSigtermIsKept) {
  const fs::path side = root_.path() / "ignoring.io";
  fs::create_directories(side);
  writeFile(side / "stdin", "");
  ChildProcess ignoring("/bin/sh", work(), side / "stdin", side / "stdout", side / "stderr",
                        {"-c",
                         "trap '' TERM; exec \"$0\" sweep --answers answers.txt --set "
                         "consumption=0 --set generations=5000 --repeat 8 --seed 3 --jobs 1 "
                         "--csv t.csv",
                         HUNTERS_LAB_EXECUTABLE});
  // Once the table has begun, it is surely the lab that runs, with most of its
  // runs to go: held still, told to stop, then let go.
  waitForContent(work() / "t.csv");
  ignoring.signal(SIGSTOP);
  ignoring.signal(SIGTERM);
  ignoring.signal(SIGCONT);
  const std::optional<int> status = ignoring.waitFor(std::chrono::seconds(120));
  ASSERT_TRUE(status);
  EXPECT_EQ(exitStatusOf(*status), 0) << readFile(side / "stderr");
  std::istringstream in(readFile(work() / "t.csv"));
  EXPECT_EQ(scanTable(in).runs.size(), 8u);
}

}  // namespace

}  // namespace hunters
