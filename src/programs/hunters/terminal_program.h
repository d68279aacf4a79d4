#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "core/run_parameters.h"
#include "os/terminal.h"
#include "output/diagnostics.h"
#include "output/terminal_frame.h"

namespace hunters {

// Standard output as a terminal, as the program found it.
struct TerminalSettings {
  TerminalSize size;
  TerminalLook look;
  // Standard input is a terminal too, so there is someone to press Enter.
  bool inputIsTerminal = false;
  // Follow the terminal's size as it changes during the run.
  bool followResizes = false;
  // How the program was started, for the line that replays the run.
  std::string program = "hunters";
};

// Reads the terminal's settings from the system and the environment: its size
// (80 by 24 when it cannot be told), colour (NO_COLOR, TERM), line drawing
// (a UTF-8 locale), and whether standard input is a terminal.
TerminalSettings currentTerminalSettings();

// The whole program when standard output is a terminal: the same dialogue as
// runProgram, then the run shown by a TerminalView and summed up at its end.
// Exit statuses as runProgram's.
ExitStatus runProgramOnTerminal(std::istream& in, std::ostream& out,
                                const TerminalSettings& terminal, Diagnostics& diagnostics,
                                const std::filesystem::path& outputDirectory, uint32_t seed,
                                const std::filesystem::path& answersFile = {});

// The run itself on the terminal: the view, the report and the log. A file
// that cannot be opened is named at once, with the reason, and the
// run waits until the user has seen it: for Enter when standard input is a
// terminal, otherwise for a few seconds.
ExitStatus runOnTerminal(const RunParameters& parameters, uint32_t seed, std::istream& in,
                         std::ostream& out, const TerminalSettings& terminal,
                         Diagnostics& diagnostics, const std::filesystem::path& outputDirectory);

}  // namespace hunters
