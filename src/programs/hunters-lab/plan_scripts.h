#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/parameter_table.h"
#include "core/run_parameters.h"

namespace hunters {

// The scripts beside a plan of hunters-lab sweep: PLAN.sbatch, which runs the
// plan as a Slurm job array (task N runs line N + 1, or a block of lines when
// the runs are more than an array may hold), and PLAN.merge, which joins the
// part tables of its runs into one table once they are all done.

// `text` quoted for a POSIX shell.
std::string shellQuoted(const std::string& text);

// `text` as one argument of an #SBATCH line, which sbatch reads itself, not a
// shell: in double quotes, with a backslash before `"`, `\` and `#`.
std::string sbatchQuoted(const std::string& text);

// Where the merged table goes when PLAN.merge is given none: PLAN.csv, beside
// the plan like PLAN.parts and PLAN.toml, and never the plan itself.
std::filesystem::path mergedTableOf(const std::filesystem::path& plan);

// How many of a plan's runs each task of its job array runs: 1 while the runs
// fit in one array under Slurm's default MaxArraySize (1001), else enough
// that they do.
uint32_t runsPerTask(uint32_t runs);

// The words of hunters-lab merge that name the sweep a plan spreads out (its
// seed, repetitions, variations and every other parameter), so that the merge
// refuses a part of another plan.
std::vector<std::string> planSweepArguments(uint32_t seed, int32_t repeat,
                                            const std::vector<std::string>& vary,
                                            const RunParameters& base,
                                            const std::vector<const RunParameter*>& varied);

// The text of PLAN.sbatch and of PLAN.merge for `runs` runs of `plan`, whose
// lines are run by `program` and write their parts into `parts`; every path
// absolute. `stopAt` is the plan's --stop-at, which its merge needs too, and
// `sweep` the words of planSweepArguments. The job is named after the
// program's `name` and the plan.
std::string slurmBatchScript(std::string_view name, const std::filesystem::path& program,
                             const std::filesystem::path& plan, const std::filesystem::path& parts,
                             uint32_t runs, const std::string& stopAt = "",
                             const std::vector<std::string>& sweep = {});
// `otherTables` ("rounds", "runs") are the plan's other tables, merged beside
// the census table.
std::string mergeScript(const std::filesystem::path& program, const std::filesystem::path& plan,
                        const std::filesystem::path& parts, uint32_t runs,
                        const std::string& stopAt = "",
                        const std::vector<std::string>& otherTables = {},
                        const std::vector<std::string>& sweep = {});

// A UsageError, before anything is written, when a path that a plan of the
// program called `name`, or its scripts, would hold cannot go there: the plan,
// its parts directory (empty: PLAN.parts) and the program, each as it will be
// written, made absolute from the current directory.
void checkPlanPaths(const std::string& plan, const std::string& parts, std::string_view name);

// Writes PLAN.sbatch and PLAN.merge beside the plan `plan` of `runs` runs of
// this program, called `name`, each whole, for the parts directory `parts`
// (empty: PLAN.parts, as the plan has it). A plan written into a device or a
// pipe gets none: no task could read it back. A RunFailure when one cannot be
// written.
void writePlanScripts(std::string_view name, const std::string& plan, const std::string& parts,
                      uint32_t runs, const std::string& stopAt = "",
                      const std::vector<std::string>& otherTables = {},
                      const std::vector<std::string>& sweep = {});

}  // namespace hunters
