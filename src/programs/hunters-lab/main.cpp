// hunters-lab: headless runs, sweeps, part tables and charts, built on the
// same engine as hunters. The command line is read with CLI11.
#include <CLI/CLI.hpp>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>

#include "os/programs.h"
#include "os/terminal.h"
#include "output/diagnostics.h"
#include "programs/hunters-lab/experiment_file.h"
#include "programs/hunters-lab/lab_command_line.h"
#include "programs/hunters-lab/lab_commands.h"

namespace hunters {
namespace {

// Reads the command line and runs the subcommand it names.
ExitStatus runLab(int argc, char** argv, Diagnostics& diagnostics) {
  LabCommandLine commandLine(diagnostics.program(), HUNTERS_VERSION);
  CLI::App& app = commandLine.app;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help and --version are told, and that is all.
    if (error.get_exit_code() == 0) {
      app.exit(error);
      return ExitStatus::Success;
    }
    diagnostics.commandLineError(error.what());
    return ExitStatus::Usage;
  }

  std::string typed;
  for (int i = 0; i < argc; ++i) typed += (i > 0 ? " " : "") + shellWord(argv[i]);
  LabConsole console{std::cout, diagnostics, enableEscapeCodes(StandardStream::Error), typed};
  try {
    commandLine.run.partOfPlan = commandLine.runCommand->count("--run") > 0;
    if (!commandLine.run.experiment.config.empty()) {
      applyExperimentFile(*commandLine.runCommand, commandLine.run.experiment.config,
                          commandLine.run.parameters);
    }
    if (!commandLine.sweep.experiment.config.empty()) {
      applyExperimentFile(*commandLine.sweepCommand, commandLine.sweep.experiment.config,
                          commandLine.sweep.parameters);
    }
    // What the experiment records comes from each command's own options; the
    // command fills in the seed it drew and the delay its page shows.
    commandLine.run.experiment.options =
        recordedOptions(*commandLine.runCommand, {"seed", "delay"});
    commandLine.sweep.experiment.options = recordedOptions(*commandLine.sweepCommand, {"seed"});
    if (*commandLine.runCommand) return runCommand(commandLine.run, console);
    if (*commandLine.sweepCommand) return sweepCommand(commandLine.sweep, console);
    if (*commandLine.mergeCommand) return mergeCommand(commandLine.merge, console);
    return plotCommand(commandLine.plot, console);
  } catch (const CommandError& error) {
    diagnostics.error(error.what());
    return error.status();
  } catch (const std::bad_alloc&) {
    diagnostics.error("not enough memory");
    return ExitStatus::Failure;
  } catch (const std::exception& error) {
    diagnostics.error(error.what());
    return ExitStatus::Failure;
  }
}

}  // namespace
}  // namespace hunters

int main(int argc, char** argv) {
  hunters::Diagnostics diagnostics("hunters-lab", std::cerr);
  return hunters::exitCode(hunters::runLab(argc, argv, diagnostics));
}
