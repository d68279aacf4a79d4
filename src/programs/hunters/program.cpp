#include "programs/hunters/program.h"

#include <ostream>

#include "model/simulation.h"
#include "output/generation_report.h"
#include "output/output_files.h"
#include "output/run_log.h"
#include "programs/hunters/dialogue.h"

namespace hunters {

std::optional<RunParameters> askAndSave(std::istream& in, std::ostream& out,
                                        Diagnostics& diagnostics, bool explainBounds,
                                        const std::filesystem::path& answersFile, bool& saved) {
  std::optional<RunParameters> parameters = askOrExplain(in, out, diagnostics, explainBounds);
  saved = !parameters || answersFile.empty() || saveAnswers(*parameters, answersFile, diagnostics);
  return parameters;
}

ExitStatus runProgram(std::istream& in, Console& console, Diagnostics& diagnostics,
                      const std::filesystem::path& outputDirectory, uint32_t seed,
                      const std::filesystem::path& answersFile) {
  bool saved = true;
  const std::optional<RunParameters> parameters =
      askAndSave(in, console.out, diagnostics, false, answersFile, saved);
  ExitStatus status =
      parameters ? runWithStandardOutputs(*parameters, seed, console, diagnostics, outputDirectory)
                 : ExitStatus::Failure;
  if (!saved) status = ExitStatus::Failure;
  return withOutputChecked(status, console.out, diagnostics);
}

ExitStatus runWithStandardOutputs(const RunParameters& parameters, uint32_t seed, Console& console,
                                  Diagnostics& diagnostics,
                                  const std::filesystem::path& outputDirectory) {
  // The map comes first, so that the files open only after the empty world is shown.
  ConsoleMap map(console, parameters.sleepDelay);
  OutputFiles files(outputDirectory);
  GenerationReport report(files.genStream());
  RunLog log(files.logStream());
  RunObservers observers{&map, &files, &report, &log};
  runSimulation(parameters, seed, observers);
  return files.close(diagnostics) ? ExitStatus::Success : ExitStatus::Failure;
}

ExitStatus withOutputChecked(ExitStatus status, std::ostream& out, Diagnostics& diagnostics) {
  out.flush();
  if (!out.fail()) return status;
  diagnostics.warning("could not write to standard output");
  return ExitStatus::Failure;
}

}  // namespace hunters
