// A world of the model's largest size, 255 × 255, through the lab: the same
// tables on any number of jobs, and after a kill a resume into the same bytes.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "lab/tables/table_kinds.h"
#include "support/lab_process.h"
#include "support/test_files.h"

namespace hunters {

namespace {

// Six runs of the largest world, crowded enough that every run takes a while.
const std::vector<std::string> LARGE_SWEEP = words(
    "sweep --set width=255 --set height=255 --set food_cells=20000 --set food_value=3 "
    "--set start_food=6 --set consumption=1 --set attack_cost=1 --set attack_offset=0 "
    "--set share_offset=1 --set hoard_offset=0 --set vision=4 --set max_power=30 "
    "--set generations=3 --set rounds=4 --vary hunters=2000,6000 --repeat 3 --seed 255");

constexpr const char* TABLES[]{".csv", ".runs.csv", ".agents.csv"};
constexpr TableKind KINDS[]{TableKind::Census, TableKind::Runs, TableKind::Agents};

std::vector<std::string> tablesNamed(const std::string& name) {
  return {"--csv",        name + ".csv",       "--runs-csv", name + ".runs.csv",
          "--agents-csv", name + ".agents.csv"};
}

std::vector<std::string> with(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

}  // namespace

TEST(LabLargeWorld, IsTheSameOnAnyNumberOfJobsAndResumesAfterAKillIntoTheSameBytes) {
  TemporaryDirectory root;
  const std::filesystem::path work = root.path() / "work";
  std::filesystem::create_directory(work);
  for (const char* jobs : {"1", "2", "3"}) {
    const Finished finished = runLab(
        with(with(LARGE_SWEEP, tablesNamed(std::string("jobs") + jobs)), {"--jobs", jobs}), work);
    ASSERT_EQ(finished.status, 0) << finished.errors;
  }
  for (const char* table : TABLES) {
    const std::string one = readFile(work / (std::string("jobs1") + table));
    EXPECT_EQ(readFile(work / (std::string("jobs2") + table)), one) << table;
    EXPECT_EQ(readFile(work / (std::string("jobs3") + table)), one) << table;
  }
  // The rows carry the world's size.
  const std::vector<std::string> census = splitLines(readFile(work / "jobs1.csv"));
  ASSERT_EQ(census.size(), 1u + 6u * 3u) << "a header and three generations of six runs";
  EXPECT_TRUE(census[1].starts_with("0,0,")) << census[1];
  EXPECT_NE(census[1].find(",255,255,2000,20000,"), std::string::npos) << census[1];

  // Killed outright once a run is in; the tables hold whole runs only.
  const std::filesystem::path side = root.path() / "killed.io";
  std::filesystem::create_directories(side);
  writeFile(side / "stdin", "");
  const std::vector<std::string> killed = with(LARGE_SWEEP, tablesNamed("killed"));
  {
    // One job, so that the kill comes long before the last run.
    ChildProcess child(HUNTERS_LAB_EXECUTABLE, work, side / "stdin", side / "stdout",
                       side / "stderr", with(killed, {"--jobs", "1"}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    size_t runsIn = 0;
    while (runsIn == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!std::filesystem::exists(work / "killed.csv")) continue;
      runsIn = 0;
      scanTableFileOf(TableKind::Census, work / "killed.csv",
                      [&](const RunBlock& block) { runsIn += block.complete ? 1 : 0; });
    }
    child.signal(SIGKILL);
    ASSERT_TRUE(child.waitFor(std::chrono::seconds(10)));
  }
  // The tables hold whole runs, and at most a row cut at their very end: a
  // run's rows past 1 MiB (the agents of 6,000 hunters) go in several writes.
  for (size_t t = 0; t < std::size(TABLES); ++t) {
    SCOPED_TRACE(TABLES[t]);
    const std::filesystem::path file = work / (std::string("killed") + TABLES[t]);
    size_t whole = 0;
    const TableScanEnd scan = scanTableFileOf(
        KINDS[t], file, [&](const RunBlock& block) { whole += block.complete ? 1 : 0; });
    EXPECT_TRUE(scan.headerMatches);
    if (scan.firstBadLine != 0) {
      const std::string text = readFile(file);
      EXPECT_FALSE(text.ends_with('\n')) << "a bad line that is not a cut last row";
      EXPECT_EQ(scan.firstBadLine, static_cast<int64_t>(splitLines(text).size()));
    }
    EXPECT_LT(whole, 6u) << "the sweep finished before it was killed";
  }
  const Finished resumed = runLab(with(killed, {"--resume", "--jobs", "2"}), work);
  ASSERT_EQ(resumed.status, 0) << resumed.errors;
  for (const char* table : TABLES) {
    EXPECT_EQ(readFile(work / (std::string("killed") + table)),
              readFile(work / (std::string("jobs1") + table)))
        << table;
  }
}

}  // namespace hunters
