// Sweeps end to end: the same table whatever the jobs, after an interruption
// and a resume, or through a plan run by GNU parallel and merged.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lab/tables/census_file.h"
#include "support/lab_process.h"
#include "support/test_files.h"

namespace hunters {

namespace {

std::vector<std::string> with(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// A small sweep of 12 runs: 2 × 3 combinations, 2 repetitions each.
const std::vector<std::string> SMALL_SWEEP{"sweep",
                                           "--answers",
                                           HUNTERS_EXAMPLES_DIR "/small-world.txt",
                                           "--vary",
                                           "hunters=4,12",
                                           "--vary",
                                           "food_cells=0:20:10",
                                           "--repeat",
                                           "2",
                                           "--seed",
                                           "2024"};

class LabSweep : public ::testing::Test {
 protected:
  LabSweep() : work_(root_.path() / "work") { std::filesystem::create_directory(work_); }

  // Runs the small sweep with `more` options and returns its table.
  std::string sweepTable(const std::vector<std::string>& more, const std::string& table) {
    const Finished finished = runLab(with(with(SMALL_SWEEP, {"--csv", table}), more), work_);
    EXPECT_EQ(finished.status, 0) << finished.errors;
    EXPECT_EQ(finished.errors, "");  // standard error is a file: no progress bar
    return readFile(work_ / table);
  }

  TemporaryDirectory root_;
  std::filesystem::path work_;
};

}  // namespace

TEST_F(LabSweep, TheTableIsTheSameWhateverTheNumberOfJobs) {
  const std::string oneJob = sweepTable({"--jobs", "1"}, "one.csv");
  EXPECT_EQ(sweepTable({"--jobs", "2"}, "two.csv"), oneJob);
  EXPECT_EQ(sweepTable({"--jobs", "5"}, "five.csv"), oneJob);
  // Every run is there, whole, in run order.
  std::istringstream in(oneJob);
  const TableScan scan = scanTable(in);
  ASSERT_EQ(scan.runs.size(), 12u);
  for (uint32_t run = 0; run < 12; ++run) {
    EXPECT_EQ(scan.runs[run].run, run);
    EXPECT_TRUE(scan.runs[run].complete);
  }
  EXPECT_EQ(filesIn(work_), (std::vector<std::string>{"five.csv", "five.csv.toml", "one.csv",
                                                      "one.csv.toml", "two.csv", "two.csv.toml"}));
}

TEST_F(LabSweep, AnInterruptedSweepResumesToTheSameTable) {
  // Long enough to be interrupted: 40 runs of a busy world.
  const std::vector<std::string> busy = words(
      "sweep --set width=40 --set height=15 --set hunters=300 --set food_cells=100 "
      "--set food_value=3 --set start_food=100 --set consumption=1 --set attack_cost=1 "
      "--set share_offset=0 --set hoard_offset=0 --set vision=5 --set max_power=50 "
      "--set generations=10 --set rounds=30 --vary attack_offset=-2,0,2,4 --repeat 10 "
      "--seed 9 --jobs 2");
  const Finished whole = runLab(with(busy, {"--csv", "whole.csv"}), work_);
  ASSERT_EQ(whole.status, 0) << whole.errors;

  const std::filesystem::path side = root_.path() / "interrupted.io";
  std::filesystem::create_directories(side);
  writeFile(side / "stdin", "");
  ChildProcess child(HUNTERS_LAB_EXECUTABLE, work_, side / "stdin", side / "stdout",
                     side / "stderr", with(busy, {"--csv", "resumed.csv"}));
  // Wait for a few runs to be in the table, then interrupt.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    std::istringstream in(readFile(work_ / "resumed.csv"));
    if (scanTable(in).runs.size() >= 3) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  child.signal(SIGINT);
  const std::optional<int> status = child.waitFor(std::chrono::seconds(10));
  ASSERT_TRUE(status) << "the sweep did not stop promptly";
  EXPECT_EQ(exitStatusOf(*status), 128 + SIGINT);
  EXPECT_NE(readFile(side / "stderr").find("--resume"), std::string::npos);

  std::istringstream in(readFile(work_ / "resumed.csv"));
  const TableScan interrupted = scanTable(in);
  EXPECT_TRUE(interrupted.headerMatches);
  EXPECT_EQ(interrupted.firstBadLine, 0);
  EXPECT_GE(interrupted.runs.size(), 3u);
  EXPECT_LT(interrupted.runs.size(), 40u) << "the sweep finished before it was interrupted";
  for (const RunBlock& block : interrupted.runs) EXPECT_TRUE(block.complete);

  const Finished resumed = runLab(with(busy, {"--csv", "resumed.csv", "--resume"}), work_);
  ASSERT_EQ(resumed.status, 0) << resumed.errors;
  EXPECT_EQ(readFile(work_ / "resumed.csv"), readFile(work_ / "whole.csv"));
}

TEST_F(LabSweep, ResumeKeepsWholeRunsAndDropsACutOne) {
  const std::string whole = sweepTable({}, "whole.csv");
  // Runs 0 to 6 whole in reverse order, then run 7 cut in the middle of a line.
  std::istringstream in(whole);
  const TableScan scan = scanTable(in);
  std::string damaged = whole.substr(0, scan.runs[0].offset);
  for (int run = 6; run >= 0; --run) {
    damaged += whole.substr(scan.runs[run].offset, scan.runs[run].length);
  }
  damaged += whole.substr(scan.runs[7].offset, scan.runs[7].length / 2);
  writeFile(work_ / "damaged.csv", damaged);
  EXPECT_EQ(sweepTable({"--resume"}, "damaged.csv"), whole);
  // A resume with nothing left to run still ends with the table in order.
  EXPECT_EQ(sweepTable({"--resume"}, "damaged.csv"), whole);
}

// Damage a resume must mend: runs missing in the middle, with one job (so
// that runs are added in the order taken), and a run cut at a line's end after
// some of its generations, so that every row left of it is whole.
TEST_F(LabSweep, ResumeFillsAGapAndDropsARunCutBetweenGenerations) {
  const std::string whole = sweepTable({}, "whole.csv");
  std::istringstream in(whole);
  const TableScan scan = scanTable(in);
  ASSERT_EQ(scan.runs.size(), 12u);
  const auto block = [&](size_t run) {
    return whole.substr(scan.runs[run].offset, scan.runs[run].length);
  };
  std::string gap = whole.substr(0, scan.runs[0].offset);
  for (size_t run = 0; run < 12; ++run) {
    if (run < 4 || run > 6) gap += block(run);
  }
  // Run 5 of 5 generations cut after its third: three whole rows, a whole line each.
  const std::string cut = block(5);
  size_t third = 0;
  for (int row = 0; row < 3; ++row) third = cut.find('\n', third) + 1;
  ASSERT_LT(third, cut.size());
  gap += cut.substr(0, third);
  writeFile(work_ / "gap.csv", gap);
  EXPECT_EQ(sweepTable({"--resume", "--jobs", "1"}, "gap.csv"), whole);
}

// The chart for a paper: how the runs end against a varied parameter, one
// panel for each value of the other; refused for a parameter not varied.
TEST_F(LabSweep, TheOutcomeChartIsDrawnAgainstAVariedParameter) {
  if (!std::filesystem::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is not installed";
  sweepTable({"--plot", "outcome.svg", "--plot-x", "food_cells"}, "t.csv");
  const std::string svg = readFile(work_ / "outcome.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // One column of panels for each value of the other parameter, each with its runs.
  for (const char* text :
       {"against food_cells", "died out", "a run, died out", "hunters=4", "hunters=12", "6 runs"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
  const Finished plotted = runLab({"plot", "t.csv", "-o", "again.svg", "--x", "food_cells"}, work_);
  EXPECT_EQ(plotted.status, 0) << plotted.errors;
  EXPECT_EQ(readFile(work_ / "again.svg"), svg);

  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const std::vector<Case> refusals{
      {{"plot", "t.csv", "-o", "x.svg", "--x", "vision"},
       "hunters-lab: the table does not vary vision: nothing to draw against it\n"},
      {with(SMALL_SWEEP, {"--csv", "u.csv", "--plot-x", "hunters"}),
       "hunters-lab: --plot-x needs --plot FILE for its chart\n"},
      {with(SMALL_SWEEP, {"--csv", "u.csv", "--plot", "u.svg", "--plot-x", "vision"}),
       "hunters-lab: --plot-x vision: the sweep does not vary it\n"},
      {with(SMALL_SWEEP, {"--csv", "u.csv", "--plot", "u.svg", "--vary", "vision=1:5", "--vary",
                          "max_power=1,2"}),
       "hunters-lab: the chart would have 60 panels (2 hunters x 3 food_cells x 5 vision x 2 "
       "max_power), more than 25 can be read: choose --facet-rows and --facet-cols, or fix a "
       "parameter\n"},
      {with(SMALL_SWEEP, {"--csv", "u.csv", "--facet-rows", "hunters"}),
       "hunters-lab: --facet-rows and --facet-cols need --plot FILE for their chart\n"},
      {with(SMALL_SWEEP, {"--csv", "u.csv", "--plot", "u.svg", "--facet-cols", "vision"}),
       "hunters-lab: --facet-cols vision: not a parameter that varies here (hunters, food_cells "
       "do)\n"},
      {{"plot", "t.csv", "-o", "x.svg", "--x", "food_cells", "--facet-rows", "food_cells"},
       "hunters-lab: --facet-rows food_cells: it is the chart's x axis already\n"},
  };
  for (const Case& c : refusals) {
    const Finished refused = runLab(c.arguments, work_);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.errors, c.error);
  }
  EXPECT_FALSE(std::filesystem::exists(work_ / "x.svg"));
  EXPECT_FALSE(std::filesystem::exists(work_ / "u.csv"));
}

// The rounds, runs and agents tables keep the census table's promises: run
// order and the same bytes whatever the jobs, whole runs after an interruption
// and the same bytes after --resume, and a plan's parts merged into the same
// tables.
TEST_F(LabSweep, TheOtherTablesKeepTheCensusTablesPromises) {
  const auto tables = [](const std::string& name) {
    return std::vector<std::string>{
        "--csv",      name + ".csv",      "--rounds-csv", name + ".rounds.csv",
        "--runs-csv", name + ".runs.csv", "--agents-csv", name + ".agents.csv"};
  };
  const auto sweep = [&](const std::string& name, const std::vector<std::string>& more) {
    const Finished finished = runLab(with(with(SMALL_SWEEP, tables(name)), more), work_);
    EXPECT_EQ(finished.status, 0) << finished.errors;
  };
  sweep("one", {"--jobs", "1"});
  sweep("two", {"--jobs", "2"});
  for (const char* table : {".csv", ".rounds.csv", ".runs.csv", ".agents.csv"}) {
    EXPECT_EQ(readFile(work_ / (std::string("two") + table)),
              readFile(work_ / (std::string("one") + table)))
        << table;
  }
  const std::string runs = readFile(work_ / "one.runs.csv");
  EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 13) << "a header and a row a run";

  // Damage: the rounds table loses its last runs and a cut one; the runs table
  // a run in the middle. A resume makes what is missing from any of them again.
  std::istringstream rounds(readFile(work_ / "one.rounds.csv"));
  std::string damaged;
  int lines = 0;
  for (std::string line; std::getline(rounds, line) && lines < 400; ++lines) {
    damaged += line + "\n";
  }
  writeFile(work_ / "resumed.rounds.csv", damaged + "0,0,1");
  std::string runsDamaged;
  for (const std::string& line : splitLines(runs)) {
    if (!line.starts_with("5,")) runsDamaged += line + "\n";
  }
  writeFile(work_ / "resumed.runs.csv", runsDamaged);
  // The agents table: a generation cut short in the middle of the table.
  std::istringstream agents(readFile(work_ / "one.agents.csv"));
  std::string agentsDamaged;
  lines = 0;
  for (std::string line; std::getline(agents, line) && lines < 100; ++lines) {
    agentsDamaged += line + "\n";
  }
  writeFile(work_ / "resumed.agents.csv", agentsDamaged);
  writeFile(work_ / "resumed.csv", readFile(work_ / "one.csv"));
  sweep("resumed", {"--resume"});
  for (const char* table : {".csv", ".rounds.csv", ".runs.csv", ".agents.csv"}) {
    EXPECT_EQ(readFile(work_ / (std::string("resumed") + table)),
              readFile(work_ / (std::string("one") + table)))
        << table;
  }

  // A plan run line by line, each table's parts merged.
  const Finished plan =
      runLab(with(SMALL_SWEEP, {"--plan", "plan.txt", "--rounds-csv", "x.rounds.csv", "--runs-csv",
                                "x.runs.csv", "--agents-csv", "x.agents.csv"}),
             work_);
  ASSERT_EQ(plan.status, 0) << plan.errors;
  ASSERT_EQ(runProgram("/bin/sh", {"plan.txt"}, work_).status, 0);
  for (const char* table : {".csv", ".rounds.csv", ".runs.csv", ".agents.csv"}) {
    std::vector<std::string> parts;
    for (const std::string& name : filesIn(work_ / "plan.txt.parts")) {
      const bool census = std::string(table) == ".csv";
      const bool other = name.ends_with(".rounds.csv") || name.ends_with(".runs.csv") ||
                         name.ends_with(".agents.csv");
      if (census ? (!other && name.ends_with(".csv")) : name.ends_with(table)) {
        parts.push_back("plan.txt.parts/" + name);
      }
    }
    ASSERT_EQ(parts.size(), 12u) << table;
    const std::string merged = std::string("merged") + table;
    const Finished merging = runLab(with({"merge", "-o", merged}, parts), work_);
    ASSERT_EQ(merging.status, 0) << merging.errors;
    EXPECT_EQ(readFile(work_ / merged), readFile(work_ / (std::string("one") + table))) << table;
  }
  // The plan's merge script joins them all, the others beside the census table.
  const Finished script = runProgram("/bin/sh", {"plan.txt.merge", "all.csv"}, work_);
  ASSERT_EQ(script.status, 0) << script.errors;
  for (const char* table : {".csv", ".rounds.csv", ".runs.csv", ".agents.csv"}) {
    EXPECT_EQ(readFile(work_ / (std::string("all") + table)),
              readFile(work_ / (std::string("one") + table)))
        << table;
  }
}

// The census class holding every living hunter of a census row, or -1.
int holderOf(const CensusRow& row) {
  const CensusCounts alive = row.endAlive();
  for (size_t c = 0; c < alive.size(); ++c) {
    if (alive[c] > 0 && alive[c] == row.survivors()) return static_cast<int>(c);
  }
  return -1;
}

// With --stop-at fixation:K a run ends with the K-th generation in a row in
// which one and the same strategy holds every living hunter (fixation alone:
// K = 1); the tables say so, and a resume and a merge take such runs for whole.
TEST_F(LabSweep, RunsStopAfterKGenerationsInARowAtFixationAndTheTablesSaySo) {
  struct Case {
    const char* stopAt;
    int span;
    std::string name;  // of its tables
  };
  const std::vector<Case> cases{
      {"fixation", 1, "fixation"}, {"fixation:1", 1, "one"}, {"fixation:3", 3, "three"}};
  std::string firstTable;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stopAt);
    const std::string& name = c.name;
    const std::vector<std::string> sweep =
        with(SMALL_SWEEP, {"--set", "generations=30", "--stop-at", c.stopAt, "--jobs", "2"});
    const std::vector<std::string> tables{"--csv",        name + ".csv",
                                          "--rounds-csv", name + ".rounds.csv",
                                          "--runs-csv",   name + ".runs.csv"};
    ASSERT_EQ(runLab(with(sweep, tables), work_).status, 0);
    const std::string census = readFile(work_ / (name + ".csv"));
    if (c.span == 1 && firstTable.empty()) firstTable = census;
    if (c.span == 1) {
      EXPECT_EQ(census, firstTable) << "fixation:1 is fixation";
    }

    // Each run's generations, from its census rows.
    std::map<int64_t, std::vector<CensusRow>> runs;
    for (const std::string& line : splitLines(census)) {
      if (const std::optional<CensusRow> row = parseCensusRow(line)) {
        runs[(*row)[COLUMN_RUN]].push_back(*row);
      }
    }
    ASSERT_EQ(runs.size(), 12u);
    const std::vector<std::string> runRows = splitLines(readFile(work_ / (name + ".runs.csv")));
    ASSERT_EQ(runRows.size(), 13u);
    int stopped = 0;
    int unfixed = 0;
    size_t roundRows = 0;
    for (const auto& [run, rows] : runs) {
      // The run ends at the first generation that closes a streak of K, and not before.
      int streak = 0;
      int previous = -1;
      size_t end = rows.size();
      for (size_t g = 0; g < rows.size() && end == rows.size(); ++g) {
        const int holder = holderOf(rows[g]);
        streak = holder >= 0 && holder == previous ? streak + 1 : (holder >= 0 ? 1 : 0);
        previous = holder;
        if (streak >= c.span || rows[g].survivors() == 0) end = g + 1;
      }
      EXPECT_EQ(end, rows.size()) << "run " << run;
      // A generation that one strategy held, followed by one it does not.
      for (size_t g = 1; g < rows.size(); ++g) {
        if (holderOf(rows[g - 1]) >= 0 && holderOf(rows[g]) < 0) ++unfixed;
      }
      if (streak >= c.span) ++stopped;
      // The runs table and the rounds table end where the census table does.
      std::vector<std::string> fields;
      std::stringstream row(runRows[static_cast<size_t>(run) + 1]);
      for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
      ASSERT_GT(fields.size(), static_cast<size_t>(RUN_COLUMN_COUNT));
      EXPECT_EQ(fields[RUN_COLUMN_COUNT], std::to_string(rows.size())) << "run " << run;
      if (streak >= c.span && c.span == 1) {
        EXPECT_EQ(fields[RUN_COLUMN_COUNT + 3], fields[RUN_COLUMN_COUNT])
            << "run " << run << " stopped at its first fixation";
      }
      roundRows += rows.size() * static_cast<size_t>(rows[0][parameterColumn("rounds")]);
    }
    EXPECT_GT(stopped, 0) << "no run stopped at fixation: the case shows nothing";
    if (c.span > 1) {
      EXPECT_GT(unfixed, 0) << "no run left a fixation: the case shows nothing";
    }
    const std::string rounds = readFile(work_ / (name + ".rounds.csv"));
    EXPECT_EQ(splitLines(rounds).size(), roundRows + 1);

    // A resume of tables cut within a run takes the runs stopped at fixation
    // for whole, and makes the same tables again.
    writeFile(work_ / (name + ".csv"), census.substr(0, census.size() * 2 / 3));
    writeFile(work_ / (name + ".rounds.csv"), rounds.substr(0, rounds.size() / 2));
    ASSERT_EQ(runLab(with(with(sweep, tables), {"--resume"}), work_).status, 0);
    EXPECT_EQ(readFile(work_ / (name + ".csv")), census);
    EXPECT_EQ(readFile(work_ / (name + ".rounds.csv")), rounds);
    // A merge of each table as one part, told how its runs ended.
    for (const char* kind : {".csv", ".rounds.csv", ".runs.csv"}) {
      const std::string part = name + kind;
      EXPECT_EQ(runLab({"merge", part, "-o", "m" + part, "--stop-at", c.stopAt}, work_).status, 0)
          << part;
      EXPECT_EQ(readFile(work_ / ("m" + part)), readFile(work_ / part)) << part;
    }
    EXPECT_EQ(runLab({"merge", name + ".csv", "-o", "n.csv"}, work_).status, 2)
        << "without it, a run stopped at fixation is unfinished";
  }
  // Another span takes those runs for unfinished.
  EXPECT_EQ(
      runLab({"merge", "fixation.csv", "-o", "k.csv", "--stop-at", "fixation:3"}, work_).status, 2);
}

// --stop-at takes fixation or fixation:K with K a whole number from 1, and
// refuses anything else before any run, in one line naming the option.
TEST_F(LabSweep, AStopRuleThatIsNoneIsRefusedBeforeAnyRun) {
  for (const char* stopAt :
       {"fixation:0", "fixation:", "fixation:-2", "fixation:02", "fixation:2147483648",
        "fixation:1.5", "fixation:2x", "fixed", "Fixation", "fixation 2"}) {
    const Finished refused = runLab(
        with(SMALL_SWEEP, {"--csv", "t.csv", "--runs-csv", "t.runs.csv", "--stop-at", stopAt}),
        work_);
    EXPECT_EQ(refused.status, 2) << stopAt;
    EXPECT_EQ(refused.errors, std::string("hunters-lab: --stop-at: '") + stopAt +
                                  "' is not fixation or fixation:K with K from 1 to 2147483647 "
                                  "(see hunters-lab --help)\n");
    EXPECT_EQ(filesIn(work_), std::vector<std::string>{}) << stopAt;
  }
}

TEST_F(LabSweep, APlanRunByGnuParallelAndMergedGivesTheSameTable) {
  if (!std::filesystem::exists("/usr/bin/parallel"))
    GTEST_SKIP() << "GNU parallel is not installed";
  const std::string inProcess = sweepTable({}, "in-process.csv");
  const Finished plan = runLab(with(SMALL_SWEEP, {"--plan", "plan.txt"}), work_);
  ASSERT_EQ(plan.status, 0) << plan.errors;
  EXPECT_EQ(splitLines(readFile(work_ / "plan.txt")).size(), 12u);

  const Finished parallel =
      runProgram("/bin/sh", {"-c", "parallel --will-cite -j2 < plan.txt"}, work_);
  ASSERT_EQ(parallel.status, 0) << parallel.errors;
  std::vector<std::string> parts;
  for (const std::string& name : filesIn(work_ / "plan.txt.parts")) {
    parts.push_back("plan.txt.parts/" + name);
  }
  ASSERT_EQ(parts.size(), 12u);
  const Finished merged = runLab(with({"merge", "-o", "merged.csv"}, parts), work_);
  ASSERT_EQ(merged.status, 0) << merged.errors;
  EXPECT_EQ(readFile(work_ / "merged.csv"), inProcess);
}

TEST_F(LabSweep, MergeNamesMissingAndDoubledRuns) {
  for (uint32_t run = 0; run < 4; ++run) {
    const std::string r = std::to_string(run);
    const Finished part = runLab({"run", "--answers", HUNTERS_EXAMPLES_DIR "/small-world.txt",
                                  "--seed", r, "--run", r, "--csv", "part" + r + ".csv"},
                                 work_);
    ASSERT_EQ(part.status, 0) << part.errors;
  }
  writeFile(work_ / "cut.csv", readFile(work_ / "part3.csv").substr(0, 700));
  // Runs 1 and 3 in one part: taken after part 0, run 3 comes before run 2.
  const std::string third = readFile(work_ / "part3.csv");
  writeFile(work_ / "part13.csv",
            readFile(work_ / "part1.csv") + third.substr(third.find('\n') + 1));
  struct Case {
    std::vector<std::string> parts;
    std::string message;  // empty: merged
  };
  const std::vector<Case> cases{
      {{"part2.csv", "part0.csv", "part1.csv", "part3.csv"}, ""},
      {{"part0.csv", "part1.csv", "part3.csv"}, "run 2 missing from the parts"},
      {{"part0.csv", "part3.csv"}, "runs 1 and 2 missing from the parts"},
      {{"part0.csv", "part1.csv", "part2.csv", "part3.csv", "--runs", "6"}, "runs 4 and 5 missing"},
      {{"part0.csv", "part1.csv", "part1.csv", "part2.csv"}, "run 1 doubled in the parts"},
      {{"part0.csv", "part2.csv", "part13.csv"}, "part part2.csv holds run 2 after run 3"},
      {{"part0.csv", "part1.csv", "part2.csv", "cut.csv"}, "cut.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::filesystem::remove(work_ / "merged.csv");
    const Finished merged = runLab(with({"merge", "-o", "merged.csv"}, c.parts), work_);
    if (c.message.empty()) {
      EXPECT_EQ(merged.status, 0) << merged.errors;
      std::istringstream in(readFile(work_ / "merged.csv"));
      const TableScan scan = scanTable(in);
      ASSERT_EQ(scan.runs.size(), 4u);
      for (uint32_t run = 0; run < 4; ++run) EXPECT_EQ(scan.runs[run].run, run);
      continue;
    }
    EXPECT_EQ(merged.status, 2);
    EXPECT_EQ(splitLines(merged.errors).size(), 1u) << merged.errors;
    EXPECT_NE(merged.errors.find(c.message), std::string::npos) << merged.errors;
    EXPECT_FALSE(std::filesystem::exists(work_ / "merged.csv"));
  }
}

TEST_F(LabSweep, TheChartIsDrawnByGnuplotOrTheTableIsKeptWithAMessage) {
  if (!std::filesystem::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is not installed";
  sweepTable({"--plot", "chart.svg"}, "table.csv");
  const std::string svg = readFile(work_ / "chart.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // A row of panels for each number of hunters, a column for each food_cells.
  for (const char* title :
       {"hunters=4", "hunters=12", "food_cells=0", "food_cells=20", "sharing"}) {
    EXPECT_NE(svg.find(title), std::string::npos) << title;
  }
  const Finished png = runLab({"plot", "table.csv", "-o", "chart.png"}, work_);
  EXPECT_EQ(png.status, 0) << png.errors;
  EXPECT_EQ(readFile(work_ / "chart.png").substr(1, 3), "PNG");
  const Finished pdf = runLab({"plot", "table.csv", "-o", "chart.pdf", "--facet-rows", "food_cells",
                               "--facet-cols", "hunters"},
                              work_);
  EXPECT_EQ(pdf.status, 0) << pdf.errors;
  EXPECT_EQ(readFile(work_ / "chart.pdf").substr(0, 5), "%PDF-");

  // Without gnuplot on the path: the table, a message naming the package, status 1.
  const Finished without =
      runProgram("/usr/bin/env",
                 with({"PATH=/nonexistent", HUNTERS_LAB_EXECUTABLE},
                      with(SMALL_SWEEP, {"--csv", "kept.csv", "--plot", "none.svg"})),
                 work_);
  EXPECT_EQ(without.status, 1);
  EXPECT_NE(without.errors.find("gnuplot-nox"), std::string::npos) << without.errors;
  EXPECT_EQ(readFile(work_ / "kept.csv"), readFile(work_ / "table.csv"));
  EXPECT_FALSE(std::filesystem::exists(work_ / "none.svg"));
}

}  // namespace hunters
