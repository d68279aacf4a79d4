/*
 * This file parses the simulation program's command line, where only --help, --version,
 * --save-answers and --seed are accepted, each at most once, and produces its usage text. Anything
 * else is a UsageError. --help and --version are only noted during the scan and turned into an
 * action at the end, so the other arguments are still checked when they are present.
 */
#include "programs/hunters/command_line.h"

#include "core/random_source.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

constexpr std::string_view SEED = "--seed";
constexpr std::string_view SAVE_ANSWERS = "--save-answers";

// What the usage text calls the program, for the name it is given.
constexpr std::string_view PROGRAM = "{program}";

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  // These flags are set during the scan and acted on only after the loop.
  bool helpSeen = false;
  bool versionSeen = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "--version") {
      bool& seen = argument == "--help" ? helpSeen : versionSeen;
      if (seen) throw UsageError(std::string(argument) + " given more than once");
      seen = true;
      continue;
    }
    // Both forms are taken here: "--save-answers FILE" and "--save-answers=FILE".
    if (argument == SAVE_ANSWERS || argument.starts_with("--save-answers=")) {
      if (!line.answersFile.empty()) throw UsageError("--save-answers given more than once");
      if (argument == SAVE_ANSWERS && i + 1 == arguments.size()) {
        throw UsageError("--save-answers needs a file name");
      }
      // In the separate form, the next argument is taken as the file name even if it starts with
      // "--". In the joined form, the option name and its "=" are skipped, so
      // "--save-answers=a.txt" gives "a.txt".
      line.answersFile =
          argument == SAVE_ANSWERS ? arguments[++i] : argument.substr(SAVE_ANSWERS.size() + 1);
      // This catches "--save-answers=" as well as an empty next argument.
      if (line.answersFile.empty()) throw UsageError("--save-answers needs a file name");
      continue;
    }
    // Any argument that reaches this point must be one of the two seed forms, or it is refused as
    // unknown.
    std::optional<std::string_view> value;
    if (argument == SEED) {
      if (i + 1 == arguments.size()) throw UsageError("--seed needs a number from 0 to 4294967295");
      value = arguments[++i];
    } else if (argument.starts_with("--seed=")) {
      value = argument.substr(SEED.size() + 1);
    } else {
      throw UsageError("unknown argument '" + std::string(argument) + "'");
    }
    if (line.seed) throw UsageError("--seed given more than once");
    // An empty result from parseSeed means the text is not a number from 0 to 4294967295.
    line.seed = parseSeed(*value);
    if (!line.seed) {
      throw UsageError("--seed takes a number from 0 to 4294967295, not '" + std::string(*value) +
                       "'");
    }
  }
  // When both --help and --version are given, help wins.
  if (helpSeen) {
    line.action = CommandLine::Action::ShowHelp;
  } else if (versionSeen) {
    line.action = CommandLine::Action::ShowVersion;
  }
  return line;
}

std::string usageText(std::string_view program) {
  std::string text = R"(Usage: {program} [--seed N] [--save-answers FILE]
       {program} --help | --version

Simulates hunters on a grid that attack, share or hoard, and reports how the
three strategies fare over generations.

The program asks sixteen questions on standard input (world size, hunters,
food, costs and offsets, vision, power, generations, rounds, delay), then
draws the world after every round on standard output. Answers may also come
from a file: {program} < answers.txt

On a terminal the world is redrawn in place, in a frame, with a status line
under it and a summary at the end; in colour unless NO_COLOR is set or TERM
is dumb. Redirected to a file or a pipe, standard output holds the maps alone.

Every run writes two files into the current directory, replacing earlier ones:
  gen_output.dat   the census of strategies at the start and end of every generation
  log_output.dat   the run log, with every round and every encounter

Options:
  --seed N     seed the random source with N (0 to 4294967295) instead of the
               clock: the same seed and answers replay a run exactly
  --save-answers FILE
               keep the sixteen answers in FILE, one a line, once they are all
               given: {program} --seed N < FILE replays the run
  --help       show this text and exit
  --version    show the version and exit

Exit status:
  0  the run is complete and both files were written
  1  input ended before all answers were given (no file is touched), a file
     could not be written, standard output could not be written (closed, or
     a full disk), or there was not enough memory for the world
  2  the command line is wrong, or --save-answers names a place where no
     file can be written, or one of the two files above
A run ended by a signal (Ctrl-C, SIGTERM) ends as that signal does (the shell
shows 130 or 143); both files keep every line completed before it.
)";
  // The search resumes past the inserted name, so a program name that itself contains "{program}"
  // is never replaced again. For example, with "hunters" put in at position 7, the next search
  // starts at 14.
  for (size_t at = text.find(PROGRAM); at != std::string::npos; at = text.find(PROGRAM, at)) {
    text.replace(at, PROGRAM.size(), program);
    at += program.size();
  }
  return text;
}

}  // namespace hunters
