#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "programs/hunters-lab/lab_commands.h"

namespace hunters {

// The command line of hunters-lab as CLI11 reads it: the app with its four
// subcommands, and the options each fills in. The app keeps references to the
// options, so a LabCommandLine stays where it was made.
struct LabCommandLine {
  // `version` is what --version prints.
  explicit LabCommandLine(const std::string& version);
  LabCommandLine(const LabCommandLine&) = delete;
  LabCommandLine& operator=(const LabCommandLine&) = delete;

  CLI::App app;
  RunOptions run;
  SweepCommandOptions sweep;
  MergeOptions merge;
  PlotOptions plot;
  // The subcommands, to tell after parsing which one was given.
  CLI::App* runCommand = nullptr;
  CLI::App* sweepCommand = nullptr;
  CLI::App* mergeCommand = nullptr;
  CLI::App* plotCommand = nullptr;
};

}  // namespace hunters
