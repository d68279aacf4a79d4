#include "run/program.h"

#include <optional>
#include <ostream>

#include "output/generation_report.h"
#include "output/line.h"
#include "output/output_files.h"
#include "output/run_log.h"
#include "run/dialogue.h"
#include "run/simulation.h"

int runProgram(std::istream& in, Console& console, std::ostream& errors,
               const std::filesystem::path& outputDirectory, uint32_t seed) {
  const std::optional<RunParameters> parameters = askRunParameters(in, console.out);
  if (!parameters) {
    console.out << '\n' << std::flush;  // end the unanswered prompt's line
    writeLine(errors, "hunters: input ended before all run parameters were entered");
    return 1;
  }
  return runWithStandardOutputs(*parameters, seed, console, errors, outputDirectory);
}

int runWithStandardOutputs(const RunParameters& parameters, uint32_t seed, Console& console,
                           std::ostream& errors, const std::filesystem::path& outputDirectory) {
  // The map comes first, so that the files open only after the empty world is shown.
  ConsoleMap map(console, parameters.sleepDelay);
  OutputFiles files(outputDirectory);
  GenerationReport report(files.genStream());
  RunLog log(files.logStream());
  RunObservers observers{&map, &files, &report, &log};
  runSimulation(parameters, seed, observers);
  return files.close(errors) ? 0 : 1;
}
