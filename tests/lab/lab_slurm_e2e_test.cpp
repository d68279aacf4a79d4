// The scripts beside a plan: PLAN.sbatch, a Slurm job array of the plan's
// lines, and PLAN.merge, which joins the parts. Their text with paths that
// need quoting, and both run by a shell as Slurm would run them.
// (tests/lab/slurm_plan_test.sh runs them on a real Slurm cluster.)
#include <gtest/gtest.h>

#include <filesystem>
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
  const std::string merge =
      program + " merge " + quoted("the \"parts\" #2") + "/run-*[0-9].csv --runs 6 -o ";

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
                "#SBATCH --output=slurm-%A_%a.out\n"
                "set -eu\n"
                "plan=" +
                quoted("my plan.txt") +
                "\n"
                ": \"${SLURM_ARRAY_TASK_ID:?is not set: submit this script with sbatch}\"\n"
                "line=$(sed -n \"$((SLURM_ARRAY_TASK_ID + 1))p\" \"$plan\")\n"
                "if [ -z \"$line\" ]; then\n"
                "  echo \"no line $((SLURM_ARRAY_TASK_ID + 1)) in $plan\" >&2\n"
                "  exit 1\n"
                "fi\n"
                "exec sh -c \"$line\"\n");
  EXPECT_EQ(readFile(work_ / "my plan.txt.merge"),
            "#!/bin/sh\n"
            "# Joins the part tables of the 6 runs of the plan " +
                whole("my plan.txt") +
                "\n"
                "# into one table, in run order, once every run is done: into the file given\n"
                "# as the argument, else " +
                whole("my plan.txt.csv") +
                ".\n"
                "# A missing run is named, and no table is written.\n"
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

}  // namespace hunters
