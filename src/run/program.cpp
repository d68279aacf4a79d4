/*
 * Runs the program once the command line is read. askOrExplain runs the dialogue.
 * runWithStandardOutputs then builds the console map, the output files, the report and the log as
 * observers and runs the simulation. withOutputChecked turns a failed write to standard output
 * into status 1. When the dialogue ends early, no run starts and no output file is opened.
 */
#include "run/program.h"

#include <ostream>

#include "output/generation_report.h"
#include "output/line.h"
#include "output/output_files.h"
#include "output/run_log.h"
#include "run/dialogue.h"
#include "run/simulation.h"

int runProgram(std::istream& in, Console& console, std::ostream& errors,
               const std::filesystem::path& outputDirectory, uint32_t seed) {
  const std::optional<RunParameters> parameters = askOrExplain(in, console.out, errors);
  // With no parameters the status is 1 and no run happens. The output check still follows, so a
  // failed write of the prompts is reported too.
  const int status =
      parameters ? runWithStandardOutputs(*parameters, seed, console, errors, outputDirectory) : 1;
  return withOutputChecked(status, console.out, errors);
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

std::optional<RunParameters> askOrExplain(std::istream& in, std::ostream& out,
                                          std::ostream& errors) {
  std::optional<RunParameters> parameters = askRunParameters(in, out);
  if (!parameters) {
    out << '\n' << std::flush;  // end the unanswered prompt's line
    writeLine(errors, "hunters: input ended before all run parameters were entered");
  }
  return parameters;
}

int withOutputChecked(int status, std::ostream& out, std::ostream& errors) {
  out.flush();
  // Checking fail() after the flush also catches any earlier failed write, because a stream's
  // failure state stays set until it is cleared.
  if (!out.fail()) return status;
  writeLine(errors, "hunters: warning: could not write to standard output");
  return 1;
}
