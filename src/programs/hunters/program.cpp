/*
 * Runs the program once its command line is read. askAndRun asks the parameters, saves them when
 * asked, hands them to a run callback and then checks standard output. runProgram supplies a
 * callback that runs with the console map through runWithStandardOutputs. There the map, the
 * files, the report and the log observe one simulation, and closeOutputFiles turns unwritten files
 * into warnings and a failure status.
 */
#include "programs/hunters/program.h"

#include <optional>
#include <ostream>
#include <vector>

#include "model/simulation.h"
#include "output/generation_report.h"
#include "output/run_log.h"
#include "programs/hunters/dialogue.h"

namespace hunters {

namespace {

// askAndRun but for the check of `out`.
ExitStatus askSaveAndRun(std::istream& in, std::ostream& out, Diagnostics& diagnostics,
                         bool explainBounds, const std::filesystem::path& answersFile,
                         const std::function<ExitStatus(const RunParameters&)>& run) {
  RunParameters parameters;
  try {
    // When input ends early, nothing is saved and run is never called, so no output file is
    // touched; the failure's own status is returned.
    parameters = askEveryRunParameter(in, out, explainBounds);
  } catch (const RunFailure& failure) {
    diagnostics.error(failure.what());
    return failure.status();
  }
  const std::optional<RunFailure> unsaved =
      answersFile.empty() ? std::nullopt : saveAnswers(parameters, answersFile);
  // A save failure only warns here, so the run still goes ahead.
  if (unsaved) diagnostics.warning(unsaved->what());
  const ExitStatus status = run(parameters);
  // The save failure's status replaces the run's, so a successful run still ends as a failure when
  // its answers were not kept.
  return unsaved ? unsaved->status() : status;
}

}  // namespace

ExitStatus askAndRun(std::istream& in, std::ostream& out, Diagnostics& diagnostics,
                     bool explainBounds, const std::filesystem::path& answersFile,
                     const std::function<ExitStatus(const RunParameters&)>& run) {
  const ExitStatus status = askSaveAndRun(in, out, diagnostics, explainBounds, answersFile, run);
  // The check comes after the run, so it also covers what the map wrote, and it overrides any
  // status when `out` failed.
  return withOutputChecked(status, out, diagnostics);
}

ExitStatus runProgram(std::istream& in, Console& console, Diagnostics& diagnostics,
                      const std::filesystem::path& outputDirectory, uint32_t seed,
                      const std::filesystem::path& answersFile) {
  return askAndRun(
      in, console.out, diagnostics, false, answersFile, [&](const RunParameters& parameters) {
        return runWithStandardOutputs(parameters, seed, console, diagnostics, outputDirectory);
      });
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
  return closeOutputFiles(files, diagnostics);
}

ExitStatus withOutputChecked(ExitStatus status, std::ostream& out, Diagnostics& diagnostics) {
  // Flushing first makes buffered text that could not be written set the fail bit before it is
  // tested.
  out.flush();
  if (!out.fail()) return status;
  diagnostics.warning("could not write to standard output");
  return ExitStatus::Failure;
}

ExitStatus closeOutputFiles(OutputFiles& files, Diagnostics& diagnostics) {
  const std::vector<RunFailure> failures = files.close();
  for (const RunFailure& failure : failures) diagnostics.warning(failure.what());
  // Every failed file is warned of, not just the first.
  return failures.empty() ? ExitStatus::Success : ExitStatus::Failure;
}

}  // namespace hunters
