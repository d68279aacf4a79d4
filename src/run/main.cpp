#include <ctime>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "run/command_line.h"
#include "run/platform.h"
#include "run/program.h"
#include "run/terminal_program.h"

// Reads the command line, seeds the run (from --seed or the clock) and wires the console.
int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLine command = parseCommandLine(arguments);
  if (!command.error.empty()) {
    std::cerr << command.error << std::endl;
    return 2;
  }
  if (command.action == CommandLine::Action::ShowHelp) {
    std::cout << usageText() << std::flush;
    return 0;
  }
  if (command.action == CommandLine::Action::ShowVersion) {
    std::cout << "hunters " << HUNTERS_VERSION << std::endl;
    return 0;
  }
  const auto seed = command.seed.value_or(static_cast<uint32_t>(std::time(nullptr)));
  std::ios::sync_with_stdio(false);
  try {
    // A terminal that takes escape codes gets the framed, coloured view; a file
    // or a pipe gets the maps alone.
    if (prepareTerminal()) {
      return runProgramOnTerminal(std::cin, std::cout, currentTerminalSettings(), std::cerr, {},
                                  seed);
    }
    Console console{std::cout};
    return runProgram(std::cin, console, std::cerr, {}, seed);
  } catch (const std::bad_alloc&) {
    // The largest world needs a few megabytes; say so rather than abort.
    std::cerr << "hunters: not enough memory for the world" << std::endl;
    return 1;
  }
}
