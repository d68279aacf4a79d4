#include "programs/hunters-lab/experiment_file.h"

#include <algorithm>

#include "os/files.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

// The parameter that "name=..." names, if it names one.
const RunParameter* namedIn(const std::string& assignment) {
  return findParameter(std::string_view(assignment).substr(0, assignment.find('=')));
}

bool namesAny(const std::vector<std::string>& assignments, const RunParameter* parameter) {
  return std::any_of(assignments.begin(), assignments.end(),
                     [&](const std::string& a) { return namedIn(a) == parameter; });
}

// Sets `option` from the file's values, as CLI11 would from its own config.
void fillOption(CLI::Option& option, const CLI::ConfigItem& item) {
  if (option.get_expected_min() == 0) {
    option.add_result(option.get_flag_value(item.name, CLI::ConfigTOML().to_flag(item)));
  } else {
    option.add_result(item.inputs);
  }
  option.run_callback();
}

// `text` as a TOML string that CLI11 reads back as it is: in single quotes,
// or double quotes when it holds a single one; CLI11 undoes no escapes.
std::string tomlString(const std::string& text) {
  const bool control = std::any_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  if (!control && text.find('\'') == std::string::npos) return "'" + text + "'";
  if (!control && text.find('"') == std::string::npos) return "\"" + text + "\"";
  throw UsageError(singleQuoted(text) +
                   " cannot be written in an experiment file: it holds both quotes or a control "
                   "character");
}

}  // namespace

void applyExperimentFile(CLI::App& command, const std::string& file, ParameterSources& sources,
                         std::vector<std::string>* vary) {
  std::vector<CLI::ConfigItem> items;
  try {
    items = CLI::ConfigTOML().from_file(file);
  } catch (const CLI::Error& error) {
    throw UsageError("--config " + file + ": " + error.what());
  }
  const std::vector<std::string> givenVary = vary != nullptr ? *vary : std::vector<std::string>{};
  for (const CLI::ConfigItem& item : items) {
    const std::string where = "--config " + file + ": ";
    if (!item.parents.empty()) {
      throw UsageError(where + "sections are not read ([" + item.parents.front() + "])");
    }
    if (const RunParameter* parameter = findParameter(item.name)) {
      if (item.inputs.size() != 1) throw UsageError(where + item.name + " takes one value");
      if (!namesAny(sources.sets, parameter) && !namesAny(givenVary, parameter)) {
        sources.fileSets.push_back(item.name + "=" + item.inputs.front());
      }
      continue;
    }
    if (item.name == "vary" && vary != nullptr) {
      // A parameter the command line sets or varies keeps the command line's values.
      for (const std::string& variation : item.inputs) {
        const RunParameter* parameter = namedIn(variation);
        if (parameter == nullptr ||
            (!namesAny(sources.sets, parameter) && !namesAny(givenVary, parameter))) {
          vary->push_back(variation);
        }
      }
      continue;
    }
    CLI::Option* option = command.get_option_no_throw("--" + item.name);
    const bool settable = option != nullptr && item.name != "config" &&
                          item.name != "save-config" && item.name != "set" && item.name != "help";
    if (!settable) throw UsageError(where + "unknown setting " + singleQuoted(item.name));
    if (option->count() == 0) fillOption(*option, item);
  }
}

std::vector<ExperimentSetting> parameterSettings(const RunParameters& parameters,
                                                 const std::vector<const RunParameter*>& left) {
  std::vector<ExperimentSetting> settings;
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    if (std::find(left.begin(), left.end(), &parameter) != left.end()) continue;
    settings.push_back(
        {parameter.name, {std::to_string(parameters.*parameter.field)}, false, true});
  }
  return settings;
}

std::string experimentText(const std::string& heading,
                           const std::vector<ExperimentSetting>& settings) {
  std::string text;
  size_t start = 0;
  while (start < heading.size()) {
    const size_t end = heading.find('\n', start);
    text += "# " + heading.substr(start, end - start) + "\n";
    start = end == std::string::npos ? heading.size() : end + 1;
  }
  for (const ExperimentSetting& setting : settings) {
    std::string value;
    for (const std::string& item : setting.values) {
      if (!value.empty()) value += ", ";
      value += setting.number ? item : tomlString(item);
    }
    text += setting.key + " = " + (setting.list ? "[" + value + "]" : value) + "\n";
  }
  return text;
}

std::string savedExperimentHeading(const LabConsole& console, std::string_view command,
                                   const std::string& file) {
  const std::string program(console.diagnostics.program());
  return "An experiment of " + program + " " HUNTERS_VERSION ", from:\n  " + console.commandLine +
         "\nRun it with: " + program + " " + std::string(command) + " --config " + file;
}

std::string besideExperimentHeading(const LabConsole& console, const std::string& made,
                                    std::string_view command, const std::string& beside,
                                    std::string_view again) {
  const std::string program(console.diagnostics.program());
  return made + ", written by " + program + " " HUNTERS_VERSION " for:\n  " + console.commandLine +
         "\n" + program + " " + std::string(command) + " --config " + beside + " " +
         std::string(again);
}

void writeExperimentFile(const std::filesystem::path& file, const std::string& text,
                         bool afterRuns) {
  ReplacementFile experiment(file);
  experiment.stream() << text;
  if (experiment.commit()) return;
  const std::string problem =
      "cannot write the experiment file " + file.string() + ": " + experiment.error().message();
  if (afterRuns) throw RunFailure(problem);
  throw UsageError(problem);
}

}  // namespace hunters
