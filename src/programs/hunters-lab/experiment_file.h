#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lab/sweeps/base_parameters.h"
#include "programs/hunters-lab/lab_commands.h"

namespace hunters {

// Experiment files: TOML 1.0, read and written with toml++. A file holds the
// parameters by name ("width = 30") and any option of its command by its long
// name ("stop-at = 'fixation'", "vary = ['vision=1:4']"). What is recorded is
// taken from the command's own option table, so an option added to a command
// travels through its experiment files with no code of its own here.

// The most an experiment file may hold; a larger one is refused unread.
constexpr size_t EXPERIMENT_FILE_LIMIT = size_t{1} << 20;

// The settings of an experiment file's `text`, read from the file called
// `name`, in the order they stand. A UsageError ("NAME:LINE:COLUMN: ...") for
// text that is not TOML 1.0, a section, a value that is not a string, a whole
// number or true/false (or a list of them), or a control character in a string.
std::vector<ExperimentSetting> readExperimentText(const std::string& text, const std::string& name);

// Fills in, from the experiment file `file`, what the command line left
// unset: a parameter by name unless --set or --vary names it, the variations
// (`vary`, when `command` has it) of parameters the command line neither sets
// nor varies, and any other option of `command` the command line did not give.
// A UsageError, naming the file, line and column, for a file that is not a
// regular file of EXPERIMENT_FILE_LIMIT bytes at most, is no TOML, or holds a
// setting that is no option of `command` or a value it refuses.
void applyExperimentFile(CLI::App& command, const std::string& file, ParameterSources& sources);

// The options of `command` as its experiment records them, in the command's
// order: each given (on the command line or from a file) with its values, and
// `always` (such as "seed") whether given or not, for the command to fill in
// with withValue. Left out: what only says how to run (--jobs, --resume), how
// the experiment file itself is read or written, and the parameters' sources
// (--answers, --set), which the parameters by name replace.
std::vector<ExperimentSetting> recordedOptions(const CLI::App& command,
                                               const std::vector<std::string>& always);

// `settings` with the value of `key` set to `value`.
std::vector<ExperimentSetting> withValue(std::vector<ExperimentSetting> settings,
                                         const std::string& key, const std::string& value);

// The fifteen parameters as settings, those in `left` out.
std::vector<ExperimentSetting> parameterSettings(const RunParameters& parameters,
                                                 const std::vector<const RunParameter*>& left = {});

// The settings as the lines of an experiment file, one a line, strings in
// TOML's own quoting. A UsageError for a value that no experiment file can
// hold as it is (a control character, or bytes that are not UTF-8).
std::string experimentSettingsText(const std::vector<ExperimentSetting>& settings);

// The experiment file's text: `heading` as comments, then `settings`, the
// text experimentSettingsText made.
std::string experimentText(const std::string& heading, const std::string& settings);

// The settings part of the text of an experiment file: its lines after the
// comments it begins with.
std::string settingsPartOf(const std::string& text);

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

// Writes `text` whole to `file`; a UsageError (`afterRuns`: RunFailure) when it cannot.
void writeExperimentFile(const std::filesystem::path& file, const std::string& text,
                         bool afterRuns);

// Writes the experiment beside what it made into `beside`: `text`, unless
// `beside` is the experiment file the command read (`config`) and holds the
// same settings already, in which case it is left as it is, so that running an
// experiment from the file beside its table leaves that file as it was.
void writeBesideExperiment(const std::string& beside, const std::string& config,
                           const std::string& text, bool afterRuns);

// The settings of the experiment file `file` (without its comments), when it
// is a regular file that can be read; empty otherwise.
std::string settingsOfFile(const std::string& file);

}  // namespace hunters
