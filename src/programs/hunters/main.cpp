#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "os/environment.h"
#include "os/files.h"
#include "os/terminal.h"
#include "output/diagnostics.h"
#include "programs/hunters/command_line.h"
#include "programs/hunters/program.h"
#include "programs/hunters/terminal_program.h"

namespace hunters {
namespace {

// Reads the command line, seeds the run (from --seed or the clock) and wires
// the console; `started` is how the program was started, for the line that
// replays the run.
ExitStatus runHunters(std::string_view started, std::span<const std::string_view> arguments,
                      Diagnostics& diagnostics) {
  CommandLine command;
  try {
    command = parseCommandLine(arguments);
  } catch (const UsageError& error) {
    diagnostics.commandLineError(error.what());
    return error.status();
  }
  if (command.action == CommandLine::Action::ShowHelp) {
    std::cout << usageText(diagnostics.program()) << std::flush;
    return ExitStatus::Success;
  }
  if (command.action == CommandLine::Action::ShowVersion) {
    std::cout << diagnostics.program() << " " << HUNTERS_VERSION << std::endl;
    return ExitStatus::Success;
  }
  if (!command.answersFile.empty() && !canWriteFileAt(command.answersFile)) {
    diagnostics.error("--save-answers " + command.answersFile + ": cannot write a file there");
    return ExitStatus::Usage;
  }
  // The answers kept must not take the place of the run's own files.
  for (const char* runFile : {"gen_output.dat", "log_output.dat"}) {
    if (!command.answersFile.empty() && namesSameFile(command.answersFile, runFile)) {
      diagnostics.error("--save-answers " + command.answersFile + ": the run writes " + runFile +
                        " itself");
      return ExitStatus::Usage;
    }
  }
  const uint32_t seed = command.seed.value_or(clockSeed());
  std::ios::sync_with_stdio(false);
  try {
    // A terminal that takes escape codes gets the framed, coloured view; a file
    // or a pipe gets the maps alone.
    if (enableEscapeCodes(StandardStream::Output)) {
      TerminalSettings terminal = currentTerminalSettings();
      terminal.program = started;
      return runProgramOnTerminal(std::cin, std::cout, terminal, diagnostics, {}, seed,
                                  command.answersFile);
    }
    Console console{std::cout};
    return runProgram(std::cin, console, diagnostics, {}, seed, command.answersFile);
  } catch (const std::bad_alloc&) {
    // The largest world needs a few megabytes; say so rather than abort.
    diagnostics.error("not enough memory for the world");
    return ExitStatus::Failure;
  }
}

}  // namespace
}  // namespace hunters

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  hunters::Diagnostics diagnostics("hunters", std::cerr);
  const std::string_view started = argc > 0 ? argv[0] : diagnostics.program();
  return hunters::exitCode(hunters::runHunters(started, arguments, diagnostics));
}
