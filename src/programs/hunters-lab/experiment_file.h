#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "lab/base_parameters.h"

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

// Writes `text` whole to `file`; a UsageError (`failure` RunFailure) when it cannot.
void writeExperimentFile(const std::filesystem::path& file, const std::string& text,
                         bool afterRuns);

}  // namespace hunters
