#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hunters {

// What the command line asks of the program.
struct CommandLine {
  enum class Action { Run, ShowHelp, ShowVersion };
  Action action = Action::Run;
  // The seed given with --seed; without it the clock seeds the run.
  std::optional<uint32_t> seed;
  // Where --save-answers keeps the answers; empty when not asked.
  std::string answersFile;
};

// Reads the arguments after the program's name. A UsageError, in one line
// naming the problem, for any argument but --help, --version, --seed N and
// --save-answers FILE (or --seed=N, --save-answers=FILE), a seed that is not
// a whole number from 0 to 4294967295, an empty file name, or an option given
// twice.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// The text of --help for the program called `program`.
std::string usageText(std::string_view program);

}  // namespace hunters
