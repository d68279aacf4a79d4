// The Slurm batch script and the merge script written beside a plan.
#include "programs/hunters-lab/plan_scripts.h"

#include <sstream>
#include <vector>

#include "os/files.h"
#include "os/programs.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

// The merge of the parts, as PLAN.merge runs it into `table`: the census
// parts by a glob (run-000.csv, not run-000.rounds.csv), since a plan may have
// too many runs to list them on a command line, and `--runs` so that a run
// that never wrote its part is named.
std::string mergeCommand(const std::filesystem::path& program, const std::filesystem::path& parts,
                         uint32_t runs, const std::string& table, const std::string& stopAt,
                         const std::string& partsGlob = "/run-*[0-9].csv") {
  // Runs that stopped at fixation are whole only to a merge told so.
  return shellQuoted(program.string()) + " merge " + shellQuoted(parts.string()) + partsGlob +
         " --runs " + std::to_string(runs) + (stopAt.empty() ? "" : " --stop-at " + stopAt) +
         " -o " + table;
}

void writeScript(const std::filesystem::path& file, const std::string& text) {
  ReplacementFile script(file);
  if (script.opened()) script.stream() << text;
  if (!script.commit()) {
    throw RunFailure("cannot write " + file.string() + ": " + script.error().message());
  }
}

}  // namespace

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string sbatchQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\' || c == '#') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::filesystem::path mergedTableOf(const std::filesystem::path& plan) {
  return plan.string() + ".csv";
}

std::string slurmBatchScript(std::string_view name, const std::filesystem::path& program,
                             const std::filesystem::path& plan, const std::filesystem::path& parts,
                             uint32_t runs, const std::string& stopAt) {
  const std::string count = std::to_string(runs);
  std::ostringstream script;
  // sbatch reads its options from the #SBATCH lines before the first command.
  // The tasks start in the parts directory, so that Slurm's output files of
  // each land there rather than where sbatch was run.
  script << "#!/bin/sh\n"
         << "# The plan " << plan.string() << "\n# as a Slurm job array of " << count
         << " tasks, one a run. Submit it with\n"
         << "#   sbatch " << shellQuoted(plan.string() + ".sbatch") << '\n'
         << "# Task N runs line N + 1 of the plan, which writes its part table into\n"
         << "# " << parts.string() << ",\n"
         << "# where Slurm puts each task's output (slurm-JOB_TASK.out) too.\n"
         << "# Once every task is done, join the parts into one table with\n"
         << "#   sh " << shellQuoted(plan.string() + ".merge") << '\n'
         << "# which runs\n"
         << "#   "
         << mergeCommand(program, parts, runs, shellQuoted(mergedTableOf(plan).string()), stopAt)
         << '\n'
         << "#SBATCH --job-name="
         << sbatchQuoted(std::string(name) + " " + plan.filename().string()) << '\n'
         << "#SBATCH --array=0-" << runs - 1 << '\n'
         << "#SBATCH --chdir=" << sbatchQuoted(parts.string()) << '\n'
         << "#SBATCH --output=slurm-%A_%a.out\n"
         << "set -eu\n"
         << "plan=" << shellQuoted(plan.string()) << '\n'
         << ": \"${SLURM_ARRAY_TASK_ID:?is not set: submit this script with sbatch}\"\n"
         << "line=$(sed -n \"$((SLURM_ARRAY_TASK_ID + 1))p\" \"$plan\")\n"
         << "if [ -z \"$line\" ]; then\n"
         << "  echo \"no line $((SLURM_ARRAY_TASK_ID + 1)) in $plan\" >&2\n"
         << "  exit 1\n"
         << "fi\n"
         << "exec sh -c \"$line\"\n";
  return script.str();
}

std::string mergeScript(const std::filesystem::path& program, const std::filesystem::path& plan,
                        const std::filesystem::path& parts, uint32_t runs,
                        const std::string& stopAt, const std::vector<std::string>& otherTables) {
  std::ostringstream script;
  script << "#!/bin/sh\n"
         << "# Joins the part tables of the " << runs << " runs of the plan " << plan.string()
         << "\n# into one table, in run order, once every run is done: into the file given\n"
         << "# as the argument, else " << mergedTableOf(plan).string()
         << ".\n# A missing run is named, and no table is written.\n"
         << "table=${1:-" << shellQuoted(mergedTableOf(plan).string()) << "}\n";
  if (otherTables.empty()) {
    script << "exec " << mergeCommand(program, parts, runs, "\"$table\"", stopAt) << '\n';
    return script.str();
  }
  // The plan's other tables go beside the census table: TABLE.rounds.csv for TABLE.csv.
  script << mergeCommand(program, parts, runs, "\"$table\"", stopAt) << " || exit 1\n";
  for (const std::string& kind : otherTables) {
    script << mergeCommand(program, parts, runs, "\"${table%.csv}." + kind + ".csv\"", stopAt,
                           "/run-*." + kind + ".csv")
           << " || exit 1\n";
  }
  return script.str();
}

void writePlanScripts(std::string_view name, const std::string& plan, const std::string& parts,
                      uint32_t runs, const std::string& stopAt,
                      const std::vector<std::string>& otherTables) {
  if (hasNothingBeside(plan)) return;
  const std::filesystem::path planFile = std::filesystem::absolute(plan);
  const std::filesystem::path partsDirectory =
      std::filesystem::absolute(parts.empty() ? plan + ".parts" : parts);
  const std::filesystem::path program = currentExecutable(name);
  writeScript(plan + ".sbatch",
              slurmBatchScript(name, program, planFile, partsDirectory, runs, stopAt));
  writeScript(plan + ".merge",
              mergeScript(program, planFile, partsDirectory, runs, stopAt, otherTables));
}

}  // namespace hunters
