/*
 * Reads experiment files written in TOML into settings, applies them to a CLI11 command beneath
 * what its command line already gave, and writes settings back as TOML text. Reading runs
 * refuseControlCharacters on the raw bytes, then toml::parse, then placedSetting on each top-level
 * key, and finally restores the file's order. applyExperimentFile routes each setting: a named
 * parameter goes to sources.fileSets, "vary" extends the --vary results, and any other key fills
 * an option the command line left empty. Writing gathers settings with recordedOptions, withValue
 * and parameterSettings, turns them into lines with experimentSettingsText, which rereads each
 * line, adds the heading with experimentText, and saves through writeExperimentFile or
 * writeBesideExperiment.
 */
#include "programs/hunters-lab/experiment_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <sstream>

#include "os/files.h"
#include "output/diagnostics.h"
#include "programs/hunters-lab/toml_library.h"

namespace hunters {

namespace {

// Options that no experiment file sets: they read or write the file itself.
constexpr std::array<std::string_view, 3> NEVER_READ{"help", "config", "save-config"};
// Options read from a file but not recorded: how to run (the tables are the
// same whatever they say), and the parameters' sources, which the parameters
// by name replace.
constexpr std::array<std::string_view, 4> NOT_RECORDED{"answers", "set", "jobs", "resume"};

template <size_t N>
bool isIn(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The cast makes bytes of 0x80 and up (UTF-8 lead and continuation bytes) count as large values,
// so they are not taken for control characters when char is signed.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

bool hasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), isControl);
}

// `text` with its control characters shown as '?', to name it in a message of one line.
std::string printable(std::string text) {
  std::replace_if(text.begin(), text.end(), isControl, '?');
  return text;
}

// The parameter that "name=..." names, if it names one.
const RunParameter* namedIn(const std::string& assignment) {
  // With no '=', find returns npos and substr keeps the whole string, so "width" looks up the same
  // parameter as "width=30". For "vision=1:4" it looks up "vision".
  return findParameter(std::string_view(assignment).substr(0, assignment.find('=')));
}

bool namesAny(const std::vector<std::string>& assignments, const RunParameter* parameter) {
  return std::any_of(assignments.begin(), assignments.end(),
                     [&](const std::string& a) { return namedIn(a) == parameter; });
}

// Gives "NAME:LINE:COLUMN", such as "--config x.toml:3:9", from toml++'s 1-based line and column.
std::string placeOf(const std::string& name, const toml::source_position& position) {
  return name + ":" + std::to_string(position.line) + ":" + std::to_string(position.column);
}

// A setting as read, with where its value stands ("FILE:LINE:COLUMN").
struct PlacedSetting {
  ExperimentSetting setting;
  std::string place;
  toml::source_position position;
};

// One value of a setting as text; false for a kind no option takes.
bool addValue(const toml::node& node, ExperimentSetting& setting) {
  // Integers become decimal text and booleans become "true" or "false", so every value reaches
  // CLI11 as a string. Floats, dates, times and nested lists return false.
  if (const auto* text = node.as_string()) {
    setting.values.push_back(text->get());
  } else if (const auto* number = node.as_integer()) {
    setting.values.push_back(std::to_string(number->get()));
  } else if (const auto* truth = node.as_boolean()) {
    setting.values.emplace_back(truth->get() ? "true" : "false");
    // A single boolean anywhere in a list also marks the whole setting as a flag.
    setting.flag = true;
  } else {
    return false;
  }
  return true;
}

PlacedSetting placedSetting(const std::string& key, const toml::node& node,
                            const std::string& name) {
  // The place is where the value begins in the file, not where the key does, so messages point at
  // the value.
  PlacedSetting placed{
      {key, {}, false, false}, placeOf(name, node.source().begin), node.source().begin};
  const std::string where = placed.place + ": ";
  if (node.is_table()) throw UsageError(where + "sections are not read ([" + printable(key) + "])");
  bool readable = true;
  if (const toml::array* list = node.as_array()) {
    placed.setting.list = true;
    // Once an item fails, `&&` skips addValue for the items after it, and the throw below follows.
    for (const toml::node& item : *list) readable = readable && addValue(item, placed.setting);
  } else {
    readable = addValue(node, placed.setting);
  }
  if (!readable) {
    throw UsageError(where + printable(key) +
                     ": a string, a whole number, true or false, or a list of them");
  }
  for (const std::string& value : placed.setting.values) {
    if (hasControlCharacter(value)) {
      throw UsageError(where + printable(key) + ": a control character in its value");
    }
  }
  return placed;
}

// TOML allows no control character but tab and line ends anywhere in a file.
// Refused here, before the parser, whose checks of its own assume them gone
// (a NUL in a table header trips one).
void refuseControlCharacters(const std::string& text, const std::string& name) {
  // Both counts start at 1, as toml++'s positions do, so this message reads like the parser's own.
  uint32_t line = 1;
  uint32_t column = 1;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7f) {
      throw UsageError(name + ":" + std::to_string(line) + ":" + std::to_string(column) +
                       ": a control character, which TOML allows only as a tab or a line end");
    }
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((byte & 0xc0) != 0x80) {
      ++column;  // a column a character, not a byte
    }
  }
}

std::vector<PlacedSetting> readPlacedSettings(const std::string& text, const std::string& name) {
  refuseControlCharacters(text, name);
  toml::table table;
  try {
    // `name` is passed as the source path, so the error positions below belong to this file.
    table = toml::parse(std::string_view(text), std::string_view(name));
  } catch (const toml::parse_error& error) {
    throw UsageError(placeOf(name, error.source().begin) + ": " +
                     printable(std::string(error.description())));
  }
  std::vector<PlacedSetting> settings;
  // Only top-level keys are visited. TOML refuses a duplicate key at parse time, so each key gives
  // exactly one setting.
  for (const auto& [key, node] : table) {
    settings.push_back(placedSetting(std::string(key.str()), node, name));
  }
  // The table keeps its keys sorted: put them back in the file's order.
  std::stable_sort(settings.begin(), settings.end(),
                   [](const auto& a, const auto& b) { return a.position < b.position; });
  return settings;
}

// Sets `option` from the file's values, as CLI11 would from its own config.
void fillOption(CLI::Option& option, const ExperimentSetting& setting, const std::string& where) {
  // For a named option that takes at most one item, "seed = [1, 2]" and "csv = []" are refused.
  // "seed = [1]" still passes, because it holds one value.
  if (!option.get_lnames().empty() && option.get_items_expected_max() <= 1 &&
      setting.values.size() != 1) {
    throw UsageError(where + setting.key + " takes one value");
  }
  try {
    // An expected minimum of 0 marks a flag. CLI11 turns the text into the flag's result, as it
    // would for the flag given with a value.
    if (option.get_expected_min() == 0) {
      option.add_result(option.get_flag_value(setting.key, setting.values.front()));
    } else {
      option.add_result(setting.values);
    }
    // Running the callback stores the result into the bound variable and applies the option's
    // checks, so a refusal is reported here with the file's place.
    option.run_callback();
  } catch (const CLI::Error& error) {
    throw UsageError(where + setting.key + ": " + printable(error.what()));
  }
}

// `text` as TOML writes a whole number, when it is one that reads back as the same text.
bool isPlainInteger(const std::string& text) {
  // `digits` is the index of the first digit: 1 after a leading minus. "", "-" and leading zeros
  // such as "007" are refused, because TOML reads no such integer back as the same text.
  const size_t digits = text.starts_with('-') ? 1 : 0;
  if (text.size() == digits || (text[digits] == '0' && text.size() > digits + 1)) return false;
  // TOML reads -0 as 0, which would not read back as "-0", so it is written as a string.
  if (text == "-0") return false;
  int64_t number = 0;
  // from_chars takes no '+' and fails beyond int64, so "+5" and "99999999999999999999" are written
  // quoted.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

std::string valueText(const std::string& value, bool flag) {
  // Only a flag's values are written as bare booleans. For any other option, "true" stays a quoted
  // string, so it reads back as the same text.
  if (flag && (value == "true" || value == "false")) return value;
  if (isPlainInteger(value)) return value;
  // toml++ quotes a string as the value of a key: "v = 'text'".
  std::ostringstream line;
  // A one-key table is formatted and the leading "v = " removed, so the string gets toml++'s own
  // quoting and escapes.
  line << toml::toml_formatter(toml::table{{"v", value}});
  return line.str().substr(std::string_view("v = ").size());
}

std::string settingLine(const ExperimentSetting& setting) {
  std::string value;
  for (const std::string& item : setting.values) {
    if (hasControlCharacter(item)) {
      throw UsageError(singleQuoted(printable(item)) +
                       " cannot be written in an experiment file: it holds a control character");
    }
    if (!value.empty()) value += ", ";
    value += valueText(item, setting.flag);
  }
  // A list option is bracketed even with one value, so "vary = ['vision=1:4']" reads back with
  // `list` set.
  return setting.key + " = " + (setting.list ? "[" + value + "]" : value) + "\n";
}

}  // namespace

std::vector<ExperimentSetting> readExperimentText(const std::string& text,
                                                  const std::string& name) {
  std::vector<ExperimentSetting> settings;
  // The places serve only error messages while reading, so they are dropped here.
  for (PlacedSetting& placed : readPlacedSettings(text, name)) {
    settings.push_back(std::move(placed.setting));
  }
  return settings;
}

void applyExperimentFile(CLI::App& command, const std::string& file, ParameterSources& sources) {
  std::string problem;
  const std::optional<std::string> text = readRegularFile(file, EXPERIMENT_FILE_LIMIT, problem);
  if (!text) throw UsageError("--config " + file + ": " + problem);
  CLI::Option* varyOption = command.get_option_no_throw("--vary");
  // The command line's own variations are taken before the file adds any. They decide which
  // parameters the file may not touch, while `vary` grows.
  const std::vector<std::string> givenVary =
      varyOption != nullptr ? varyOption->results() : std::vector<std::string>{};
  std::vector<std::string> vary = givenVary;
  for (const PlacedSetting& placed : readPlacedSettings(*text, "--config " + file)) {
    const ExperimentSetting& setting = placed.setting;
    const std::string where = placed.place + ": ";
    const auto commandLineNames = [&](const RunParameter* parameter) {
      return namesAny(sources.sets, parameter) || namesAny(givenVary, parameter);
    };
    if (const RunParameter* parameter = findParameter(setting.key)) {
      // A parameter takes one plain value: "width = [30]" and "width = 'a'" with a list are
      // refused here.
      if (setting.list || setting.values.size() != 1) {
        throw UsageError(where + setting.key + " takes one value");
      }
      const std::string assignment = setting.key + "=" + setting.values.front();
      try {
        // The assignment is checked now, so that a bad value is reported at the file's line and
        // column and not later without a place.
        parseAssignment(assignment);
      } catch (const UsageError& error) {
        throw UsageError(where + error.what());
      }
      if (namesAny(vary, parameter) && !commandLineNames(parameter)) {
        throw UsageError(where + setting.key + " is both set and varied in the experiment file");
      }
      // When the command line names the parameter, the file's value is dropped without a message.
      if (!commandLineNames(parameter)) sources.fileSets.push_back(assignment);
      continue;
    }
    // Without a --vary option (as on "run"), a "vary" key falls through and is refused as unknown
    // below.
    if (setting.key == "vary" && varyOption != nullptr) {
      // A parameter the command line sets or varies keeps the command line's values.
      for (const std::string& variation : setting.values) {
        const RunParameter* parameter = namedIn(variation);
        if (parameter != nullptr && namesAny(sources.fileSets, parameter)) {
          throw UsageError(where + parameter->name +
                           " is both set and varied in the experiment file");
        }
        // A variation that names no parameter is still kept, for --vary's own checks to judge.
        if (parameter == nullptr || !commandLineNames(parameter)) vary.push_back(variation);
      }
      continue;
    }
    CLI::Option* option = command.get_option_no_throw("--" + setting.key);
    // "set" is refused even though the command has --set, because the parameters by name stand in
    // for it. "answers", "jobs" and "resume" stay readable.
    if (option == nullptr || isIn(NEVER_READ, setting.key) || setting.key == "set") {
      throw UsageError(where + "unknown setting " + singleQuoted(printable(setting.key)));
    }
    // A count of 0 means the command line did not give the option, so any option it gave keeps its
    // own values.
    if (option->count() == 0) fillOption(*option, setting, where);
  }
  // `vary` starts as a copy of givenVary and only grows, so the sizes differ only when the file
  // added variations. Clearing and re-adding keeps the command line's first and reruns the
  // callback to refill the bound list.
  if (varyOption != nullptr && vary.size() != givenVary.size()) {
    varyOption->clear();
    varyOption->add_result(vary);
    varyOption->run_callback();
  }
}

std::vector<ExperimentSetting> recordedOptions(const CLI::App& command,
                                               const std::vector<std::string>& always) {
  std::vector<ExperimentSetting> settings;
  for (const CLI::Option* option : command.get_options()) {
    // Options with no long name, such as positionals, have no key an experiment file could use.
    if (option->get_lnames().empty()) continue;
    const std::string& key = option->get_lnames().front();
    if (isIn(NEVER_READ, key) || isIn(NOT_RECORDED, key)) continue;
    const bool kept = std::find(always.begin(), always.end(), key) != always.end();
    // A key in `always` is kept with whatever results it has, possibly none, for withValue to
    // fill.
    if (option->count() == 0 && !kept) continue;
    ExperimentSetting setting{key, option->results(), option->get_items_expected_max() > 1,
                              option->get_expected_min() == 0};
    if (setting.flag && option->count() > 0) {
      // A given flag's value is normalised through CLI11 to "true" or "false", so settingLine
      // writes it as a bare boolean that reads back as a flag.
      setting.values = {option->as<bool>() ? "true" : "false"};
    }
    settings.push_back(std::move(setting));
  }
  return settings;
}

std::vector<ExperimentSetting> withValue(std::vector<ExperimentSetting> settings,
                                         const std::string& key, const std::string& value) {
  for (ExperimentSetting& setting : settings) {
    // Every setting with `key` is replaced. If none has it, nothing is added.
    if (setting.key == key) setting.values = {value};
  }
  return settings;
}

std::vector<ExperimentSetting> parameterSettings(const RunParameters& parameters,
                                                 const std::vector<const RunParameter*>& left) {
  std::vector<ExperimentSetting> settings;
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    if (std::find(left.begin(), left.end(), &parameter) != left.end()) continue;
    // Each value is read through the parameter's pointer to member. list and flag are left false
    // by the aggregate, so each is written as one bare value.
    settings.push_back({parameter.name, {std::to_string(parameters.*parameter.field)}});
  }
  return settings;
}

std::string experimentSettingsText(const std::vector<ExperimentSetting>& settings) {
  std::string text;
  for (const ExperimentSetting& setting : settings) {
    const std::string line = settingLine(setting);
    // What is written must read back as it was: bytes that are not UTF-8 would not.
    bool same = false;
    try {
      const std::vector<ExperimentSetting> reread = readExperimentText(line, "written");
      // Only the values are compared, not `list` or `flag`.
      same = reread.size() == 1 && reread.front().values == setting.values;
    } catch (const UsageError&) {
    }
    if (!same) {
      throw UsageError(
          "the " + setting.key + " " +
          singleQuoted(printable(setting.values.empty() ? "" : setting.values.front())) +
          " cannot be written in an experiment file");
    }
    text += line;
  }
  return text;
}

std::string experimentText(const std::string& heading, const std::string& settings) {
  std::string text;
  size_t start = 0;
  // Each heading line becomes "# line". A final newline adds no empty comment, so "a\nb" and
  // "a\nb\n" both give "# a\n# b\n".
  while (start < heading.size()) {
    const size_t end = heading.find('\n', start);
    text += "# " + printable(heading.substr(start, end - start)) + "\n";
    start = end == std::string::npos ? heading.size() : end + 1;
  }
  return text + settings;
}

std::string settingsPartOf(const std::string& text) {
  size_t start = 0;
  // Only lines that begin with '#' are skipped: the first blank or other line ends the skipping.
  // Every line experimentText writes begins with '#', so its settings come back whole.
  while (start < text.size() && text[start] == '#') {
    const size_t end = text.find('\n', start);
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return text.substr(start);
}

std::string savedExperimentHeading(const LabConsole& console, std::string_view command,
                                   const std::string& file) {
  const std::string program(console.diagnostics.program());
  // HUNTERS_VERSION is joined to " " as adjacent literals, so it must be a string literal.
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
  // commit's result says whether the write succeeded. On failure, error() gives the reason.
  if (experiment.commit()) return;
  const std::string problem =
      "cannot write the experiment file " + file.string() + ": " + experiment.error().message();
  if (afterRuns) throw RunFailure(problem);
  throw UsageError(problem);
}

void writeBesideExperiment(const std::string& beside, const std::string& config,
                           const std::string& text, bool afterRuns) {
  // Only the settings parts are compared, so a heading that names another command line does not
  // cause a rewrite.
  if (!config.empty() && namesSameFile(beside, config) &&
      settingsOfFile(config) == settingsPartOf(text)) {
    return;
  }
  writeExperimentFile(beside, text, afterRuns);
}

std::string settingsOfFile(const std::string& file) {
  std::string problem;
  const std::optional<std::string> text = readRegularFile(file, EXPERIMENT_FILE_LIMIT, problem);
  // An unreadable file gives "", which differs from any non-empty settings, so
  // writeBesideExperiment writes the file.
  return text ? settingsPartOf(*text) : std::string();
}

}  // namespace hunters
