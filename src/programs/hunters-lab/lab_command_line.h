#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

#include "programs/hunters-lab/lab_commands.h"

namespace hunters {

// The command line of hunters-lab as CLI11 reads it: the app with its four
// subcommands, and the options each fills in. The app keeps references to the
// options, so a LabCommandLine stays where it was made.
struct LabCommandLine {
  // --version prints `program` and `version`; the help names `program`.
  LabCommandLine(std::string_view program, std::string_view version);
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
