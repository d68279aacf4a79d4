#include "run/program.h"

#include <optional>
#include <ostream>

#include "output/line.h"
#include "run/dialogue.h"
#include "run/simulation.h"

int runProgram(std::istream& in, Console& console, std::ostream& errors,
               const std::filesystem::path& outputDirectory) {
  const std::optional<RunParameters> parameters = askRunParameters(in, console.out);
  if (!parameters) {
    console.out << '\n' << std::flush;  // end the unanswered prompt's line
    writeLine(errors, "hunters: input ended before all run parameters were entered");
    return 1;
  }
  return runSimulation(*parameters, console, errors, outputDirectory);
}
