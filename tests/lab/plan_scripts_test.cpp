// The Slurm batch script of a plan, as sbatch reads it: how many tasks the
// job array has and how many runs each, and the paths in its #SBATCH lines.
#include "programs/hunters-lab/plan_scripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hunters {

namespace {

std::string batchScript(uint32_t runs, const std::string& parts = "/d/p") {
  return slurmBatchScript("hunters-lab", "/bin/hunters-lab", "/d/plan.txt", parts, runs);
}

bool holdsLine(const std::string& script, const std::string& line) {
  return ("\n" + script).find("\n" + line + "\n") != std::string::npos;
}

}  // namespace

// Slurm's default MaxArraySize is 1001: task numbers 0 to 1000.
TEST(PlanScripts, AnArrayNeverHasMoreTasksThanSlurmsDefaultLimit) {
  struct Case {
    uint32_t runs;
    uint32_t block;
    const char* array;
  };
  const std::vector<Case> cases{
      {1, 1, "0-0"},
      {1001, 1, "0-1000"},
      {1002, 2, "0-500"},
      {1500, 2, "0-749"},
      {2003, 3, "0-667"},
      {100'000, 100, "0-999"},
      {100'001, 100, "0-1000"},
      {100'000'000, 99'901, "0-1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runs);
    EXPECT_EQ(runsPerTask(c.runs), c.block);
    const std::string script = batchScript(c.runs);
    EXPECT_TRUE(holdsLine(script, "#SBATCH --array=" + std::string(c.array))) << script;
    EXPECT_TRUE(holdsLine(script, "block=" + std::to_string(c.block))) << script;
  }
}

// Where the tasks start and where their output goes, in the form sbatch and
// Slurm read them: `%` is a pattern in the output's name, and a backslash
// turns every pattern off, so that the tasks write their output themselves.
TEST(PlanScripts, PathsGoIntoTheBatchLinesAsSlurmReadsThem) {
  struct Case {
    const char* parts;
    const char* chdir;
    const char* output;
    bool tasksWriteOutput;
  };
  const std::vector<Case> cases{
      {"/d/p", "\"/d/p\"", "\"/d/p/slurm-%A_%a.out\"", false},
      {"/d/a b #1", "\"/d/a b \\#1\"", "\"/d/a b \\#1/slurm-%A_%a.out\"", false},
      {"/d/100% %A", "\"/d/100% %A\"", "\"/d/100%% %%A/slurm-%A_%a.out\"", false},
      {"/d/\"q\"", "\"/d/\\\"q\\\"\"", "\"/d/\\\"q\\\"/slurm-%A_%a.out\"", false},
      {"/d/a\\b %", "\"/d/a\\\\b %\"", "/dev/null", true},
  };
  const std::string selfWritten =
      "exec >\"slurm-${SLURM_ARRAY_JOB_ID:-0}_${SLURM_ARRAY_TASK_ID}.out\" 2>&1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    const std::string script = batchScript(6, c.parts);
    EXPECT_TRUE(holdsLine(script, std::string("#SBATCH --chdir=") + c.chdir)) << script;
    EXPECT_TRUE(holdsLine(script, std::string("#SBATCH --output=") + c.output)) << script;
    EXPECT_EQ(holdsLine(script, selfWritten), c.tasksWriteOutput) << script;
  }
}

}  // namespace hunters
