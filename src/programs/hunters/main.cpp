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

// Reads the command line, seeds the run (from --seed or the clock) and wires the console.
ExitStatus runHunters(std::string_view program, std::span<const std::string_view> arguments,
                      Diagnostics& diagnostics) {
  const CommandLine command = parseCommandLine(arguments);
  if (!command.error.empty()) {
    diagnostics.error(command.error);
    return ExitStatus::Usage;
  }
  if (command.action == CommandLine::Action::ShowHelp) {
    std::cout << usageText() << std::flush;
    return ExitStatus::Success;
  }
  if (command.action == CommandLine::Action::ShowVersion) {
    std::cout << "hunters " << HUNTERS_VERSION << std::endl;
    return ExitStatus::Success;
  }
  if (!command.answersFile.empty() && !canWriteFileAt(command.answersFile)) {
    diagnostics.error("--save-answers " + command.answersFile + ": cannot write a file there");
    return ExitStatus::Usage;
  }
  const uint32_t seed = command.seed.value_or(clockSeed());
  std::ios::sync_with_stdio(false);
  try {
    // A terminal that takes escape codes gets the framed, coloured view; a file
    // or a pipe gets the maps alone.
    if (enableEscapeCodes(StandardStream::Output)) {
      TerminalSettings terminal = currentTerminalSettings();
      terminal.program = program;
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
  return hunters::exitCode(
      hunters::runHunters(argc > 0 ? argv[0] : "hunters", arguments, diagnostics));
}
