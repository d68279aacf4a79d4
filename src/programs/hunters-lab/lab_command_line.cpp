// The command line of hunters-lab: its subcommands and their options.
#include "programs/hunters-lab/lab_command_line.h"

#include <string>

#include "lab/sweeps/parameter_assignments.h"
#include "lab/sweeps/sweep_runner.h"

namespace hunters {

namespace {

// Shared by run, sweep and merge. It fills the ParameterSources whose `sets` applyExperimentFile
// checks to let the command line win over a file's parameters.
void addParameterOptions(CLI::App& command, ParameterSources& sources) {
  command
      .add_option("--answers", sources.answersFile,
                  "A file of answers as hunters reads them: the base parameters")
      ->type_name("FILE");
  // With extra arguments off, each --set takes one NAME=VALUE, so the word that follows is not
  // swallowed as another value.
  command
      .add_option(
          "--set", sources.sets,
          "name=value: sets one parameter over the base (repeatable). Names: " + parameterNames())
      ->type_name("NAME=VALUE")
      ->allow_extra_args(false);
}

// These long names, "config" and "save-config", are the ones experiment files never read, because
// they name the files themselves.
void addExperimentOptions(CLI::App& command, ExperimentFiles& files) {
  command
      .add_option("--config", files.config,
                  "An experiment file (TOML): any option of this command by its name, and the "
                  "parameters by name (width = 30); the command line overrides it")
      ->type_name("FILE");
  command
      .add_option("--save-config", files.save,
                  "Write the experiment as it would run into FILE, and run nothing")
      ->type_name("FILE");
}

// CLI11 treats the check's empty result as acceptance and any other text as the refusal message,
// so stopAtRefusal returns "" for a value such as "fixation:3".
void addStopAt(CLI::App& command, std::string& stopAt) {
  command
      .add_option("--stop-at", stopAt,
                  "fixation: a run ends with the first generation in which one strategy holds "
                  "every living hunter; fixation:K, with the K-th such generation in a row "
                  "held by the same strategy (K from 1). Fixation is not final in this model: "
                  "stopping there can change which strategy a run ends with")
      ->check([](const std::string& text) { return stopAtRefusal(text); })
      ->type_name("WHEN");
}

// The chart's grid: the same options wherever a chart is drawn.
void addFacetOptions(CLI::App& command, FacetChoice& facets) {
  // Both facet options take a parameter name only. Whether it is one of the varied parameters is
  // not checked here.
  command
      .add_option("--facet-rows", facets.rows,
                  "The varied parameter whose values make the chart's rows (default: the first "
                  "varied parameter not drawn along x)")
      ->type_name("PARAMETER");
  command
      .add_option("--facet-cols", facets.columns,
                  "The varied parameter whose values make the chart's columns (default: the next)")
      ->type_name("PARAMETER");
}

CLI::App* addRunCommand(CLI::App& app, RunOptions& run) {
  // Options are added in the order recordedOptions later writes them into an experiment file.
  CLI::App* command = app.add_subcommand("run", "One run, headless");
  addParameterOptions(*command, run.parameters);
  addExperimentOptions(*command, run.experiment);
  addStopAt(*command, run.stopAt);
  // The seed's range in the help text is not enforced by any check here.
  command->add_option("--seed", run.seed, "The run's seed, 0 to 4294967295 (default: the clock)");
  command->add_option("--csv", run.csv, "Write the census table to FILE (- for standard output)")
      ->type_name("FILE");
  command
      ->add_option("--rounds-csv", run.roundsCsv,
                   "Write the rounds table, a row a round, to FILE (- for standard output)")
      ->type_name("FILE");
  command
      ->add_option("--runs-csv", run.runsCsv,
                   "Write the runs table, a row a run, to FILE (- for standard output)")
      ->type_name("FILE");
  command
      ->add_option("--agents-csv", run.agentsCsv,
                   "Write the agents table, a row a hunter and generation, to FILE (- for "
                   "standard output)")
      ->type_name("FILE");
  command
      ->add_option("--files", run.files,
                   "Also write gen_output.dat and log_output.dat into DIR, as hunters does")
      ->type_name("DIR");
  command
      ->add_option("--html", run.html,
                   "Write one page that replays every map of the run beside its census charts")
      ->type_name("FILE");
  command
      ->add_option("--html-every", run.htmlEvery,
                   "Keep on the page the maps of every Nth generation only (default 1: all)")
      ->type_name("N");
  command
      ->add_option("--delay", run.delay,
                   "The delay between maps, in milliseconds, that the page replays them with "
                   "(default: the answers file's, else 0)")
      ->check(CLI::NonNegativeNumber)
      ->type_name("MS");
  // --run and --repetition let a plan's run command lines give their rows the sweep's numbering.
  command->add_option("--run", run.run, "The run number its rows carry (for plans)");
  command->add_option("--repetition", run.repetition,
                      "The repetition number its rows carry (for plans)");
  return command;
}

CLI::App* addSweepCommand(CLI::App& app, SweepCommandOptions& sweep, std::string_view program) {
  CLI::App* command =
      app.add_subcommand("sweep", "Runs over combinations of parameter values, with replicates");
  addParameterOptions(*command, sweep.parameters);
  addExperimentOptions(*command, sweep.experiment);
  addStopAt(*command, sweep.stopAt);
  // applyExperimentFile looks this option up as "--vary", so only sweep and merge accept a "vary"
  // key in an experiment file.
  command
      ->add_option("--vary", sweep.vary,
                   "name=a,b,c, name=start:stop:step (stop included) or name=start:stop (a "
                   "step of 1): the values of one parameter (repeatable)")
      ->type_name("NAME=LIST")
      ->allow_extra_args(false);
  command->add_option("--repeat", sweep.repeat, "Runs of each combination (default 1)");
  command->add_option("--seed", sweep.seed,
                      "The sweep's seed; each run's is mixed from it and the run number");
  // MAX_JOBS appears only in the help text. No check on --jobs is attached here.
  command->add_option(
      "--jobs", sweep.jobs,
      "Runs at once, 1 to " + std::to_string(MAX_JOBS) + " (default: one per core)");
  command->add_option("--csv", sweep.csv, "The table to write, run by run")->type_name("FILE");
  command
      ->add_option("--rounds-csv", sweep.roundsCsv, "Also the rounds table: a row a run and round")
      ->type_name("FILE");
  command->add_option("--runs-csv", sweep.runsCsv, "Also the runs table: a row a run, how it ended")
      ->type_name("FILE");
  command
      ->add_option("--agents-csv", sweep.agentsCsv,
                   "Also the agents table: a row a hunter at the end of every generation")
      ->type_name("FILE");
  // As a flag this option expects no value, which is how fillOption recognises flags.
  command->add_flag("--resume", sweep.resume,
                    "Keep the complete runs already in the table; run the others");
  command->add_option("--plot", sweep.plot, "Draw the chart into FILE.svg, FILE.png or FILE.pdf")
      ->type_name("FILE");
  command
      ->add_option("--plot-x", sweep.plotX,
                   "With --plot: draw how the runs end against this varied parameter instead")
      ->type_name("PARAMETER");
  addFacetOptions(*command, sweep.facets);
  // The help text names the program that the planned command lines will call.
  command
      ->add_option("--plan", sweep.plan,
                   "Instead of running, write one " + std::string(program) +
                       " run command line per run into FILE")
      ->type_name("FILE");
  command
      ->add_option("--parts", sweep.parts,
                   "With --plan: the directory of the runs' part tables (default: FILE.parts)")
      ->type_name("DIR");
  return command;
}

CLI::App* addMergeCommand(CLI::App& app, MergeOptions& merge) {
  CLI::App* command = app.add_subcommand("merge", "Joins part tables into one table, in run order");
  // A positional with no long name: recordedOptions skips it, so an experiment file does not
  // record it.
  command
      ->add_option("parts", merge.parts,
                   "The part tables, or directories of them (run-N.csv; see --kind)")
      ->required();
  // "-o" is a short name, so the experiment key is "output", the first long name.
  command->add_option("-o,--output", merge.output, "The table to write")->required();
  command->add_option("--runs", merge.runs,
                      "The number of runs expected (default: up to the highest found)");
  addStopAt(*command, merge.stopAt);
  // IsMember refuses any kind outside the four while parsing.
  command
      ->add_option("--kind", merge.kind,
                   "Which parts of a directory: census (run-N.csv, the default), rounds "
                   "(run-N.rounds.csv), runs (run-N.runs.csv) or agents (run-N.agents.csv)")
      ->check(CLI::IsMember({"census", "rounds", "runs", "agents"}));
  // The sweep of a plan, so that a part of another plan is refused.
  command->add_option("--seed", merge.seed,
                      "The sweep's seed: every run must be that sweep's, with its seed and "
                      "parameters (with --vary, --repeat, --set and --answers as the sweep had)");
  // --repeat and --vary here describe the planned sweep, not a sweep this command runs.
  command->add_option("--repeat", merge.repeat, "With --seed: the sweep's runs of a combination");
  command->add_option("--vary", merge.vary, "With --seed: the sweep's variations (repeatable)")
      ->type_name("NAME=LIST")
      ->allow_extra_args(false);
  // Merge adds its parameter options last, after --vary, unlike run and sweep.
  addParameterOptions(*command, merge.parameters);
  return command;
}

CLI::App* addPlotCommand(CLI::App& app, PlotOptions& plot) {
  CLI::App* command = app.add_subcommand("plot", "Draws the chart of a table with gnuplot");
  command->add_option("table", plot.table, "The census table")->required();
  command->add_option("-o,--output", plot.output, "FILE.svg, FILE.png or FILE.pdf")->required();
  command
      ->add_option("--x", plot.x,
                   "Draw how the runs end against this varied parameter: the share of runs each "
                   "strategy ends as the majority in, with its 95 % interval, each run's share, "
                   "and the runs that died out")
      ->type_name("PARAMETER");
  addFacetOptions(*command, plot.facets);
  return command;
}

}  // namespace

LabCommandLine::LabCommandLine(std::string_view program, std::string_view version)
    : app(std::string(program) +
          ": reproducible runs and sweeps of the hunters simulation, with census tables and "
          "charts") {
  // require_subcommand(1) makes CLI11 accept exactly one subcommand, neither none nor two.
  app.require_subcommand(1);
  // The version text is "program version", with one space between them.
  app.set_version_flag("--version", std::string(program).append(" ").append(version));
  // The options are bound to members of this object, which is why it is neither copied nor
  // assigned, and the returned pointers are kept to tell after parsing which subcommand was given.
  runCommand = addRunCommand(app, run);
  sweepCommand = addSweepCommand(app, sweep, program);
  mergeCommand = addMergeCommand(app, merge);
  plotCommand = addPlotCommand(app, plot);
}

}  // namespace hunters
