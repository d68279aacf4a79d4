// The Slurm batch script and the merge script written beside a plan.
#include "programs/hunters-lab/plan_scripts.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <vector>

#include "core/parameter_table.h"
#include "os/files.h"
#include "os/programs.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

// Slurm's default MaxArraySize: a job array's task numbers run from 0 to one
// less than this, and a larger array is refused at submission.
constexpr uint32_t SLURM_ARRAY_TASKS = 1001;

// Whether `word` means itself to a shell, unquoted.
bool plainWord(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("-_=,:./").find(c) != std::string_view::npos;
  });
}

// The merge of the parts, as PLAN.merge runs it into `table`: the parts of
// `kind` in the parts directory, which the merge lists itself (no glob, so no
// limit on their number), `--runs` so that a run that never wrote its part is
// named, and the sweep's own words, so that a part of another plan is refused.
std::string mergeCommand(const std::filesystem::path& program, const std::filesystem::path& parts,
                         uint32_t runs, const std::string& table, const std::string& stopAt,
                         const std::vector<std::string>& sweep, const std::string& kind = "") {
  std::string command = shellQuoted(program.string()) + " merge " + shellQuoted(parts.string());
  if (!kind.empty()) command += " --kind " + kind;
  command += " --runs " + std::to_string(runs);
  // Runs that stopped at fixation are whole only to a merge told so.
  if (!stopAt.empty()) command += " --stop-at " + stopAt;
  for (const std::string& word : sweep) {
    command += ' ';
    command += plainWord(word) ? word : shellQuoted(word);
  }
  return command + " -o " + table;
}

// A newline, say, which would end a plan's line or a script's.
bool hasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// `path` as Slurm reads a file name pattern: `%` begins a pattern, `%%` is
// itself. Nothing when the path holds a backslash, which turns every pattern
// off, so that no pattern could name each task's file.
std::optional<std::string> slurmPatternOf(const std::string& path) {
  if (path.find('\\') != std::string::npos) return std::nullopt;
  std::string pattern;
  for (char c : path) pattern += c == '%' ? std::string("%%") : std::string(1, c);
  return pattern;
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

uint32_t runsPerTask(uint32_t runs) {
  return runs <= SLURM_ARRAY_TASKS ? 1 : (runs + SLURM_ARRAY_TASKS - 1) / SLURM_ARRAY_TASKS;
}

std::string slurmBatchScript(std::string_view name, const std::filesystem::path& program,
                             const std::filesystem::path& plan, const std::filesystem::path& parts,
                             uint32_t runs, const std::string& stopAt,
                             const std::vector<std::string>& sweep) {
  const uint32_t block = runsPerTask(runs);
  const uint32_t tasks = runs == 0 ? 1 : (runs + block - 1) / block;
  const std::optional<std::string> outputPattern = slurmPatternOf(parts.string());
  std::ostringstream script;
  // sbatch reads its options from the #SBATCH lines before the first command.
  // The tasks start in the parts directory, so that Slurm's output files of
  // each land there rather than where sbatch was run.
  script << "#!/bin/sh\n"
         << "# The plan " << plan.string() << "\n# as a Slurm job array of " << tasks << " tasks, ";
  if (block == 1) {
    script << "one a run. Submit it with\n";
  } else {
    script << block << " runs each (under Slurm's\n# default MaxArraySize, " << SLURM_ARRAY_TASKS
           << "). Submit it with\n";
  }
  script << "#   sbatch " << shellQuoted(plan.string() + ".sbatch") << '\n';
  if (block == 1) {
    script << "# Task N runs line N + 1 of the plan, which writes its part table into\n";
  } else {
    script << "# Task N runs lines N * " << block << " + 1 to N * " << block << " + " << block
           << " of the plan (runs N * " << block << " to\n# N * " << block << " + " << block - 1
           << "), one after another (run R is in task R / " << block
           << ", rounded down),\n# each writing its part table into\n";
  }
  script << "# " << parts.string() << ",\n"
         << "# where Slurm puts each task's output (slurm-JOB_TASK.out) too.\n"
         << "# Once every task is done, join the parts into one table with\n"
         << "#   sh " << shellQuoted(plan.string() + ".merge") << '\n'
         << "# which runs\n"
         << "#   "
         << mergeCommand(program, parts, runs, shellQuoted(mergedTableOf(plan).string()), stopAt,
                         sweep)
         << '\n'
         << "#SBATCH --job-name="
         << sbatchQuoted(std::string(name) + " " + plan.filename().string()) << '\n'
         << "#SBATCH --array=0-" << tasks - 1 << '\n'
         << "#SBATCH --chdir=" << sbatchQuoted(parts.string())
         << '\n'
         // A directory whose path Slurm cannot write as a pattern gets the
         // tasks' output from the tasks themselves.
         << "#SBATCH --output="
         << (outputPattern ? sbatchQuoted(*outputPattern + "/slurm-%A_%a.out") : "/dev/null")
         << '\n'
         << "set -eu\n"
         << "plan=" << shellQuoted(plan.string()) << '\n'
         << "block=" << block << '\n'
         << ": \"${SLURM_ARRAY_TASK_ID:?is not set: submit this script with sbatch}\"\n";
  if (!outputPattern) {
    script << "exec >\"slurm-${SLURM_ARRAY_JOB_ID:-0}_${SLURM_ARRAY_TASK_ID}.out\" "
              "2>&1\n";
  }
  // The block's lines are read first, and each run's standard input is
  // /dev/null, so that no run can take the lines after its own.
  script << "first=$((SLURM_ARRAY_TASK_ID * block + 1))\n"
         << "last=$((first + block - 1))\n"
         << "lines=$(sed -n \"${first},${last}p;${last}q\" \"$plan\")\n"
         << "if [ -z \"$lines\" ]; then\n"
         << "  echo \"no line $first in $plan\" >&2\n"
         << "  exit 1\n"
         << "fi\n"
         << "failed=0\n"
         << "number=$first\n"
         << "while IFS= read -r line; do\n"
         << "  if ! sh -c \"$line\" </dev/null; then\n"
         << "    echo \"line $number of $plan failed\" >&2\n"
         << "    failed=1\n"
         << "  fi\n"
         << "  number=$((number + 1))\n"
         << "done <<LINES\n"
         << "$lines\n"
         << "LINES\n"
         << "exit \"$failed\"\n";
  return script.str();
}

std::string mergeScript(const std::filesystem::path& program, const std::filesystem::path& plan,
                        const std::filesystem::path& parts, uint32_t runs,
                        const std::string& stopAt, const std::vector<std::string>& otherTables,
                        const std::vector<std::string>& sweep) {
  std::ostringstream script;
  script << "#!/bin/sh\n"
         << "# Joins the part tables of the " << runs << " runs of the plan " << plan.string()
         << "\n# into one table, in run order, once every run is done: into the file given\n"
         << "# as the argument, else " << mergedTableOf(plan).string()
         << ".\n# A missing run, or a part of another plan, is named, and no table is written.\n"
         << "table=${1:-" << shellQuoted(mergedTableOf(plan).string()) << "}\n";
  if (otherTables.empty()) {
    script << "exec " << mergeCommand(program, parts, runs, "\"$table\"", stopAt, sweep) << '\n';
    return script.str();
  }
  // The plan's other tables go beside the census table: TABLE.rounds.csv for TABLE.csv.
  script << mergeCommand(program, parts, runs, "\"$table\"", stopAt, sweep) << " || exit\n";
  for (const std::string& kind : otherTables) {
    script << mergeCommand(program, parts, runs, "\"${table%.csv}." + kind + ".csv\"", stopAt,
                           sweep, kind)
           << " || exit\n";
  }
  return script.str();
}

std::vector<std::string> planSweepArguments(uint32_t seed, int32_t repeat,
                                            const std::vector<std::string>& vary,
                                            const RunParameters& base,
                                            const std::vector<const RunParameter*>& varied) {
  std::vector<std::string> words{"--seed", std::to_string(seed), "--repeat",
                                 std::to_string(repeat)};
  for (const std::string& variation : vary) {
    words.emplace_back("--vary");
    words.push_back(variation);
  }
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    if (std::find(varied.begin(), varied.end(), &parameter) != varied.end()) continue;
    words.emplace_back("--set");
    words.push_back(std::string(parameter.name) + "=" + std::to_string(base.*parameter.field));
  }
  return words;
}

void checkPlanPaths(const std::string& plan, const std::string& parts, std::string_view name) {
  const auto check = [](const std::string& given, const std::filesystem::path& whole,
                        const std::string& what) {
    if (hasControlCharacter(given)) {
      throw UsageError(what + ": a path in a plan cannot hold a control character");
    }
    if (hasControlCharacter(whole.string())) {
      throw UsageError(what +
                       ": the current directory's path holds a control character, which "
                       "a plan cannot carry; run it from another directory");
    }
  };
  check(plan, std::filesystem::absolute(plan), "--plan");
  check(parts, std::filesystem::absolute(parts.empty() ? plan + ".parts" : parts),
        parts.empty() ? "--plan" : "--parts");
  const std::string program = currentExecutable(name).string();
  check(program, program, "the program's own path");
}

void writePlanScripts(std::string_view name, const std::string& plan, const std::string& parts,
                      uint32_t runs, const std::string& stopAt,
                      const std::vector<std::string>& otherTables,
                      const std::vector<std::string>& sweep) {
  if (hasNothingBeside(plan)) return;
  const std::filesystem::path planFile = std::filesystem::absolute(plan);
  const std::filesystem::path partsDirectory =
      std::filesystem::absolute(parts.empty() ? plan + ".parts" : parts);
  const std::filesystem::path program = currentExecutable(name);
  writeScript(plan + ".sbatch",
              slurmBatchScript(name, program, planFile, partsDirectory, runs, stopAt, sweep));
  writeScript(plan + ".merge",
              mergeScript(program, planFile, partsDirectory, runs, stopAt, otherTables, sweep));
}

}  // namespace hunters
