// The scripts beside a plan: PLAN.sbatch, a Slurm job array of the plan's
// lines, and PLAN.merge, which joins the parts. Their text with paths that
// need quoting, and both run by a shell as Slurm would run them.
// (tests/lab/slurm_plan_test.sh runs them on a real Slurm cluster.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/lab_process.h"
#include "support/test_files.h"

namespace hunters {

namespace {

// 6 runs: 2 visions, 3 repetitions each.
const std::vector<std::string> SMALL_SWEEP{
    "sweep",  "--answers",  HUNTERS_EXAMPLES_DIR "/small-world.txt",
    "--vary", "vision=1,2", "--repeat",
    "3",      "--seed",     "5"};

std::vector<std::string> with(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// Tiny runs (one generation of one round) of a sweep with `runs` runs.
std::vector<std::string> tinySweep(int32_t runs, const std::string& seed = "9") {
  return {"sweep",
          "--answers",
          HUNTERS_EXAMPLES_DIR "/small-world.txt",
          "--set",
          "generations=1",
          "--set",
          "rounds=1",
          "--repeat",
          std::to_string(runs),
          "--seed",
          seed};
}

// Writes each run of the census table `table` into `parts` as a part of its
// own, named as a plan of `digits`-digit run numbers names it.
void splitIntoParts(const std::filesystem::path& table, const std::filesystem::path& parts,
                    size_t digits) {
  std::ifstream in(table, std::ios::binary);
  std::string header;
  std::getline(in, header);
  std::string run;
  std::ofstream part;
  for (std::string line; std::getline(in, line);) {
    const std::string number = line.substr(0, line.find(','));
    if (number != run) {
      run = number;
      part.close();
      part.open(parts / ("run-" + std::string(digits - number.size(), '0') + number + ".csv"),
                std::ios::binary);
      part << header << '\n';
    }
    part << line << '\n';
  }
}

class LabSlurm : public ::testing::Test {
 protected:
  // The plan's directory has a blank and a quote in its name; the tasks are
  // started from another directory, as sbatch starts them.
  LabSlurm() : work_(root_.path() / "a b'c"), elsewhere_(root_.path() / "elsewhere") {
    std::filesystem::create_directory(work_);
    std::filesystem::create_directory(elsewhere_);
  }

  // `path` under the plan's directory, as the scripts name it: whole, and in
  // a shell's single quotes (the directory's quote as '\'').
  std::string whole(const std::string& path) const { return work_.string() + "/" + path; }
  std::string quoted(const std::string& path) const {
    std::string text = "'";
    text += root_.path().string();
    text += "/a b'\\''c/";
    text += path;
    text += "'";
    return text;
  }

  // The program that the plan's lines run, as they name it.
  std::string planProgram(const std::string& plan) const {
    const std::string firstLine = splitLines(readFile(work_ / plan)).at(0);
    return firstLine.substr(0, firstLine.find(" run "));
  }

  Finished task(const std::string& plan, uint32_t number) const {
    return runProgram(
        "/usr/bin/env",
        {"SLURM_ARRAY_TASK_ID=" + std::to_string(number), "sh", whole(plan + ".sbatch")},
        elsewhere_);
  }

  TemporaryDirectory root_;
  std::filesystem::path work_;
  std::filesystem::path elsewhere_;
};

}  // namespace

TEST_F(LabSlurm, ThePlanGetsABatchScriptAndAMergeScriptThatQuoteItsPaths) {
  const Finished plan =
      runLab(with(SMALL_SWEEP, {"--plan", "my plan.txt", "--parts", "the \"parts\" #2"}), work_);
  ASSERT_EQ(plan.status, 0) << plan.errors;
  ASSERT_EQ(splitLines(readFile(work_ / "my plan.txt")).size(), 6u);
  const std::string program = planProgram("my plan.txt");
  // The merge lists the parts directory itself and is told the sweep, to
  // refuse a part of another: every parameter of small-world.txt but vision.
  const std::string merge =
      program + " merge " + quoted("the \"parts\" #2") +
      " --runs 6 --seed 5 --repeat 3 --vary vision=1,2 --set width=20 --set height=10 --set "
      "hunters=12 --set food_cells=30 --set food_value=5 --set start_food=10 --set "
      "consumption=1 --set attack_cost=2 --set attack_offset=2 --set share_offset=1 --set "
      "hoard_offset=0 --set max_power=20 --set generations=5 --set rounds=12 -o ";

  EXPECT_EQ(readFile(work_ / "my plan.txt.sbatch"),
            "#!/bin/sh\n"
            "# The plan " +
                whole("my plan.txt") +
                "\n"
                "# as a Slurm job array of 6 tasks, one a run. Submit it with\n"
                "#   sbatch " +
                quoted("my plan.txt.sbatch") +
                "\n"
                "# Task N runs line N + 1 of the plan, which writes its part table into\n"
                "# " +
                whole("the \"parts\" #2") +
                ",\n"
                "# where Slurm puts each task's output (slurm-JOB_TASK.out) too.\n"
                "# Once every task is done, join the parts into one table with\n"
                "#   sh " +
                quoted("my plan.txt.merge") +
                "\n"
                "# which runs\n"
                "#   " +
                merge + quoted("my plan.txt.csv") +
                "\n"
                "#SBATCH --job-name=\"hunters-lab my plan.txt\"\n"
                "#SBATCH --array=0-5\n"
                "#SBATCH --chdir=\"" +
                root_.path().string() + "/a b'c/the \\\"parts\\\" \\#2\"\n" +
                "#SBATCH --output=\"" + root_.path().string() +
                "/a b'c/the \\\"parts\\\" \\#2/slurm-%A_%a.out\"\n" +
                "set -eu\n"
                "plan=" +
                quoted("my plan.txt") +
                "\n"
                "block=1\n"
                ": \"${SLURM_ARRAY_TASK_ID:?is not set: submit this script with sbatch}\"\n"
                "first=$((SLURM_ARRAY_TASK_ID * block + 1))\n"
                "last=$((first + block - 1))\n"
                "lines=$(sed -n \"${first},${last}p;${last}q\" \"$plan\")\n"
                "if [ -z \"$lines\" ]; then\n"
                "  echo \"no line $first in $plan\" >&2\n"
                "  exit 1\n"
                "fi\n"
                "failed=0\n"
                "number=$first\n"
                "while IFS= read -r line; do\n"
                "  if ! sh -c \"$line\" </dev/null; then\n"
                "    echo \"line $number of $plan failed\" >&2\n"
                "    failed=1\n"
                "  fi\n"
                "  number=$((number + 1))\n"
                "done <<LINES\n"
                "$lines\n"
                "LINES\n"
                "exit \"$failed\"\n");
  EXPECT_EQ(readFile(work_ / "my plan.txt.merge"),
            "#!/bin/sh\n"
            "# Joins the part tables of the 6 runs of the plan " +
                whole("my plan.txt") +
                "\n"
                "# into one table, in run order, once every run is done: into the file given\n"
                "# as the argument, else " +
                whole("my plan.txt.csv") +
                ".\n"
                "# A missing run, or a part of another plan, is named, and no table is written.\n"
                "table=${1:-" +
                quoted("my plan.txt.csv") +
                "}\n"
                "exec " +
                merge + "\"$table\"\n");
}

TEST_F(LabSlurm, EachTaskRunsItsLineAndTheMergeGivesTheTableOfTheSweep) {
  const Finished inProcess = runLab(with(SMALL_SWEEP, {"--csv", "in-process.csv"}), work_);
  ASSERT_EQ(inProcess.status, 0) << inProcess.errors;
  const Finished plan = runLab(with(SMALL_SWEEP, {"--plan", "plan.txt"}), work_);
  ASSERT_EQ(plan.status, 0) << plan.errors;

  for (uint32_t number = 0; number < 6; ++number) {
    const Finished ran = task("plan.txt", number);
    ASSERT_EQ(ran.status, 0) << ran.errors;
    EXPECT_TRUE(std::filesystem::exists(work_ / "plan.txt.parts" /
                                        ("run-" + std::to_string(number) + ".csv")));
  }
  EXPECT_TRUE(filesIn(elsewhere_).empty());
  const Finished beyond = task("plan.txt", 6);
  EXPECT_NE(beyond.status, 0);
  EXPECT_EQ(beyond.errors, "no line 7 in " + whole("plan.txt") + "\n");
  const Finished unset = runProgram("/bin/sh", {whole("plan.txt.sbatch")}, elsewhere_);
  EXPECT_NE(unset.status, 0);
  EXPECT_NE(unset.errors.find("submit this script with sbatch"), std::string::npos) << unset.errors;

  // Into the table beside the plan, or into the one named.
  const Finished merged = runProgram("/bin/sh", {whole("plan.txt.merge")}, elsewhere_);
  ASSERT_EQ(merged.status, 0) << merged.errors;
  EXPECT_EQ(readFile(work_ / "plan.txt.csv"), readFile(work_ / "in-process.csv"));
  const Finished named =
      runProgram("/bin/sh", {whole("plan.txt.merge"), "named table.csv"}, elsewhere_);
  ASSERT_EQ(named.status, 0) << named.errors;
  EXPECT_EQ(readFile(elsewhere_ / "named table.csv"), readFile(work_ / "in-process.csv"));

  // The last run's part missing: the merge counts the runs, names it and writes nothing.
  std::filesystem::remove(work_ / "plan.txt.parts" / "run-5.csv");
  const Finished missing =
      runProgram("/bin/sh", {whole("plan.txt.merge"), "short.csv"}, elsewhere_);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.errors.find("run 5 missing"), std::string::npos) << missing.errors;
  EXPECT_FALSE(std::filesystem::exists(elsewhere_ / "short.csv"));
}

// Every path a plan's lines and scripts would hold is checked as it would be
// written, made absolute from the current directory: a control character in
// any is refused before anything is written.
TEST_F(LabSlurm, APathThatAPlanCannotCarryIsRefusedBeforeAnythingIsWritten) {
  const std::string elsewhere = (root_.path() / "elsewhere").string();
  const std::string cannotCarry =
      ": the current directory's path holds a control character, which a plan cannot carry; run "
      "it from another directory\n";
  struct Case {
    const char* name;
    std::string directory;  // where the plan is written from, under the root
    std::vector<std::string> arguments;
    std::string error;
  };
  const std::vector<Case> cases{
      {"the plan in a directory with a newline",
       "new\nline; touch pwned #",
       {"--plan", "plan.txt"},
       "--plan" + cannotCarry},
      {"relative parts in a directory with a newline",
       "new\nline; touch pwned #",
       {"--plan", elsewhere + "/plan.txt", "--parts", "parts"},
       "--parts" + cannotCarry},
      {"the plan's name with a newline",
       "plain",
       {"--plan", "plan\n.txt"},
       "--plan: a path in a plan cannot hold a control character\n"},
      {"the parts' name with a DEL",
       "plain",
       {"--plan", "p.txt", "--parts", "a\x7f"},
       "--parts: a path in a plan cannot hold a control character\n"},
      {"a directory with an escape", "esc\x1b[2J", {"--plan", "plan.txt"}, "--plan" + cannotCarry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path directory = root_.path() / c.directory;
    std::filesystem::create_directories(directory);
    const Finished plan = runLab(with(SMALL_SWEEP, c.arguments), directory);
    EXPECT_EQ(plan.status, 2);
    EXPECT_EQ(plan.errors, "hunters-lab: " + c.error);
    EXPECT_TRUE(filesIn(directory).empty());
    EXPECT_TRUE(filesIn(elsewhere_).empty());
  }
  EXPECT_FALSE(std::filesystem::exists(root_.path() / "pwned"));
}

// More runs than Slurm's default MaxArraySize (1001) allows tasks: each task
// runs a block of lines, one after another, and says which failed.
TEST_F(LabSlurm, APlanOfMoreRunsThanAnArrayMayHoldGivesEachTaskABlock) {
  const Finished plan = runLab(with(tinySweep(1003), {"--plan", "plan.txt"}), work_);
  ASSERT_EQ(plan.status, 0) << plan.errors;
  const std::string script = readFile(work_ / "plan.txt.sbatch");
  EXPECT_NE(script.find("\n#SBATCH --array=0-501\n"), std::string::npos) << script;
  EXPECT_NE(script.find("\nblock=2\n"), std::string::npos) << script;
  const std::filesystem::path parts = work_ / "plan.txt.parts";

  // The last task has the last line alone; one past it has none.
  const Finished last = task("plan.txt", 501);
  ASSERT_EQ(last.status, 0) << last.errors;
  EXPECT_EQ(filesIn(parts), std::vector<std::string>{"run-1002.csv"});
  const Finished beyond = task("plan.txt", 502);
  EXPECT_EQ(beyond.status, 1);
  EXPECT_EQ(beyond.errors, "no line 1005 in " + whole("plan.txt") + "\n");

  // A line that fails is named, and the rest of the block still runs.
  std::vector<std::string> lines = splitLines(readFile(work_ / "plan.txt"));
  lines.at(2) = "exit 3";
  std::string edited;
  for (const std::string& line : lines) edited += line + "\n";
  writeFile(work_ / "plan.txt", edited);
  const Finished second = task("plan.txt", 1);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.errors, "line 3 of " + whole("plan.txt") + " failed\n");
  EXPECT_EQ(filesIn(parts), (std::vector<std::string>{"run-0003.csv", "run-1002.csv"}));
  EXPECT_TRUE(filesIn(elsewhere_).empty());
}

// A merge takes only the runs of its plan's sweep: a part left by another plan
// (another seed, other parameters, more runs) is refused, by name, and no
// table is written.
TEST_F(LabSlurm, ThePlansMergeRefusesAPartOfAnotherPlan) {
  const Finished plan = runLab(with(SMALL_SWEEP, {"--plan", "plan.txt"}), work_);
  ASSERT_EQ(plan.status, 0) << plan.errors;
  const Finished ran = runProgram("/bin/sh", {"plan.txt"}, work_);
  ASSERT_EQ(ran.status, 0) << ran.errors;
  const std::filesystem::path parts = work_ / "plan.txt.parts";
  const std::string own = readFile(parts / "run-3.csv");
  const std::string ownLast = readFile(parts / "run-5.csv");

  struct Case {
    const char* name;
    std::vector<std::string> sweep;  // the other plan's
    const char* part;                // the part of it left among this plan's
  };
  const std::vector<Case> cases{
      {"another seed",
       {"sweep", "--answers", HUNTERS_EXAMPLES_DIR "/small-world.txt", "--vary", "vision=1,2",
        "--repeat", "3", "--seed", "6"},
       "run-3.csv"},
      {"another parameter",
       {"sweep", "--answers", HUNTERS_EXAMPLES_DIR "/small-world.txt", "--vary", "vision=1,3",
        "--repeat", "3", "--seed", "5"},
       "run-3.csv"},
      {"more runs",
       {"sweep", "--answers", HUNTERS_EXAMPLES_DIR "/small-world.txt", "--vary", "vision=1,2",
        "--repeat", "4", "--seed", "5"},
       "run-7.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path other = root_.path() / "other";
    std::filesystem::remove_all(other);
    std::filesystem::create_directory(other);
    ASSERT_EQ(runLab(with(c.sweep, {"--plan", "other.txt"}), other).status, 0);
    const Finished otherRan = runProgram("/bin/sh", {"other.txt"}, other);
    ASSERT_EQ(otherRan.status, 0) << otherRan.errors;
    std::filesystem::copy_file(other / "other.txt.parts" / c.part, parts / c.part,
                               std::filesystem::copy_options::overwrite_existing);

    const Finished merged = runProgram("/bin/sh", {whole("plan.txt.merge"), "t.csv"}, elsewhere_);
    EXPECT_EQ(merged.status, 2);
    const std::string run = std::string(c.part).substr(4, 1);
    EXPECT_EQ(merged.errors, "hunters-lab: part " + (parts / c.part).string() + " holds run " +
                                 run + " of another plan (another seed or other parameters); " +
                                 "not merging it\n");
    EXPECT_TRUE(filesIn(elsewhere_).empty());
    writeFile(parts / "run-3.csv", own);
    writeFile(parts / "run-5.csv", ownLast);
    std::filesystem::remove(parts / "run-7.csv");
  }
  // The plan written again with another seed: every part left is the old plan's.
  const Finished again =
      runLab({"sweep", "--answers", HUNTERS_EXAMPLES_DIR "/small-world.txt", "--vary", "vision=1,2",
              "--repeat", "3", "--seed", "7", "--plan", "plan.txt"},
             work_);
  ASSERT_EQ(again.status, 0) << again.errors;
  const Finished stale = runProgram("/bin/sh", {whole("plan.txt.merge"), "t.csv"}, elsewhere_);
  EXPECT_EQ(stale.status, 2);
  EXPECT_EQ(stale.errors, "hunters-lab: part " + (parts / "run-0.csv").string() +
                              " holds run 0 of another plan (another seed or other parameters); "
                              "not merging it\n");
  EXPECT_TRUE(filesIn(elsewhere_).empty());
}

// The merge reads the parts directory itself: no command line holds the
// parts, however many there are. Their paths here (over 100 characters each)
// are more than a command line may hold (2 MB, for an 8 MB stack).
TEST_F(LabSlurm, ThePlansMergeJoinsTwentyThousandParts) {
  const std::vector<std::string> sweep = tinySweep(20'000);
  const std::string parts =
      "parts of a plan of many runs, each writing its own " + std::string(50, 'p');
  const Finished plan = runLab(with(sweep, {"--plan", "plan.txt", "--parts", parts}), work_);
  ASSERT_EQ(plan.status, 0) << plan.errors;
  const Finished inProcess = runLab(with(sweep, {"--csv", "in-process.csv", "--jobs", "2"}), work_);
  ASSERT_EQ(inProcess.status, 0) << inProcess.errors;
  splitIntoParts(work_ / "in-process.csv", work_ / parts, 5);
  ASSERT_EQ(filesIn(work_ / parts).size(), 20'000u);

  const Finished merged = runProgram("/bin/sh", {whole("plan.txt.merge")}, elsewhere_);
  ASSERT_EQ(merged.status, 0) << merged.errors;
  EXPECT_TRUE(readFile(work_ / "plan.txt.csv") == readFile(work_ / "in-process.csv"));
}

}  // namespace hunters
