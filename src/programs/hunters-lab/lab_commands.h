#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "lab/charts/facet_grid.h"
#include "lab/sweeps/base_parameters.h"
#include "lab/tables/census_file.h"
#include "output/diagnostics.h"

namespace hunters {

// The subcommands of hunters-lab, once their command lines are read. Each
// returns the exit status; a CommandError thrown from one carries its own.

// Where the lab writes what is not a table: the seed, warnings, progress.
struct LabConsole {
  std::ostream& out;
  // Its program name is the lab's own in everything the lab writes of itself.
  Diagnostics& diagnostics;
  // Standard error is a terminal that takes escape codes: a progress bar may be drawn.
  bool errorsAreTerminal;
  // The command line as typed, for the experiment file beside a table.
  std::string commandLine;
};

// One setting of an experiment file: an option by its long name, or a
// parameter by its name, and its value, or its values as a list.
struct ExperimentSetting {
  std::string key;
  std::vector<std::string> values;
  bool list = false;
  bool flag = false;  // true or false rather than a string or a number
};

// The experiment files of run and sweep: one to read, one to write instead of
// running, and the command's options as its experiment records them.
struct ExperimentFiles {
  std::string config;
  std::string save;
  std::vector<ExperimentSetting> options;
};

struct RunOptions {
  ParameterSources parameters;
  ExperimentFiles experiment;
  std::optional<std::string> seed;  // none: from the clock
  std::string csv;                  // empty: no table; "-": standard output
  std::string roundsCsv;            // the same for the rounds table
  std::string runsCsv;              // and for the runs table
  std::string agentsCsv;            // and for the agents table
  std::string files;
  std::string html;  // empty: no page
  int32_t htmlEvery = 1;
  std::optional<int32_t> delay;  // the delay between maps the page shows; none: the answers'
  std::string stopAt;            // "fixation", "fixation:K", or empty: the run goes its generations
  uint32_t run = 0;
  int32_t repetition = 0;
  // --run was given: this is one run of a plan, whose experiment lies beside the plan.
  bool partOfPlan = false;
};
ExitStatus runCommand(const RunOptions& options, LabConsole& console);

struct SweepCommandOptions {
  ParameterSources parameters;
  ExperimentFiles experiment;
  std::vector<std::string> vary;
  int32_t repeat = 1;
  std::optional<std::string> seed;
  std::optional<int32_t> jobs;  // none: one per core
  std::string csv;
  std::string roundsCsv;
  std::string runsCsv;
  std::string agentsCsv;
  std::string stopAt;
  bool resume = false;
  std::string plot;
  std::string plotX;
  FacetChoice facets;
  std::string plan;
  std::string parts;
};
ExitStatus sweepCommand(const SweepCommandOptions& options, LabConsole& console);

struct MergeOptions {
  std::vector<std::string> parts;  // part tables, or directories of them
  std::string output;
  std::optional<uint32_t> runs;
  std::string stopAt;
  std::string kind = "census";  // which parts of a directory: census, rounds or runs
  // The sweep the parts must be runs of, as a plan's merge gives it; none
  // without --seed.
  std::optional<std::string> seed;
  int32_t repeat = 1;
  std::vector<std::string> vary;
  ParameterSources parameters;
};
ExitStatus mergeCommand(const MergeOptions& options, LabConsole& console);

struct PlotOptions {
  std::string table;
  std::string output;
  std::string x;  // a varied parameter: the outcome against it; empty: shares by generation
  FacetChoice facets;
};
ExitStatus plotCommand(const PlotOptions& options, LabConsole& console);

// How runs end for --stop-at: "fixation", "fixation:K", or empty for their
// generations; a UsageError for anything else.
RunEnding runEndingOf(const std::string& stopAt);

// `text` as a seed, 0 to 4294967295; a UsageError otherwise.
uint32_t seedOption(const std::string& text);
// The seed from the clock, told on the console.
uint32_t seedFromClock(LabConsole& console, const char* what);

}  // namespace hunters
