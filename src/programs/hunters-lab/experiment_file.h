#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lab/sweeps/base_parameters.h"
#include "programs/hunters-lab/lab_commands.h"

namespace hunters {

// Experiment files: every option of run and sweep, and the parameters by
// name, in TOML as CLI11 reads it ("width = 30", "vary = [\"vision=1:4\"]").

// Fills in, from the experiment file `file`, what the command line left
// unset: a parameter by name unless --set or --vary names it, the variations
// (`vary`, when given) of parameters the command line neither sets nor
// varies, and any other option of `command` the command line did not give. A
// UsageError for a file that cannot be read, a section, or a setting that is
// no option of `command`.
void applyExperimentFile(CLI::App& command, const std::string& file, ParameterSources& sources,
                         std::vector<std::string>* vary);

// One setting of an experiment file: a key and its value, or its values as a list.
struct ExperimentSetting {
  std::string key;
  std::vector<std::string> values;
  bool list = false;
  bool number = false;  // written bare rather than as a string
};

// The fifteen parameters as settings, those in `left` out.
std::vector<ExperimentSetting> parameterSettings(const RunParameters& parameters,
                                                 const std::vector<const RunParameter*>& left = {});

// The experiment file's text: `heading` as comments, then one setting a line.
// A UsageError for a value that no TOML string can hold as CLI11 reads it.
std::string experimentText(const std::string& heading,
                           const std::vector<ExperimentSetting>& settings);

// The headings of experiment files, which name the program that wrote them
// (as `console`'s diagnostics name it), its version, and the command line it
// was written for.

// For `command` ("run", "sweep") as --save-config writes it into `file`
// instead of running: how to run it.
std::string savedExperimentHeading(const LabConsole& console, std::string_view command,
                                   const std::string& file);

// For the experiment written into `beside` next to what it made: `made` says
// what that is ("The experiment that made t.csv"), `again` what running the
// experiment with `command` does ("makes the same table again").
std::string besideExperimentHeading(const LabConsole& console, const std::string& made,
                                    std::string_view command, const std::string& beside,
                                    std::string_view again);

// Writes `text` whole to `file`; a UsageError (`failure` RunFailure) when it cannot.
void writeExperimentFile(const std::filesystem::path& file, const std::string& text,
                         bool afterRuns);

}  // namespace hunters
