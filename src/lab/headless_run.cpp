/*
 * Drives one run a generation at a time, checking for a stop before each and ending early on
 * extinction; a stopped run returns nothing and runEnded is not called.
 */
#include "lab/headless_run.h"

#include "run/simulation.h"

std::optional<RunEnd> runUnlessStopped(const RunParameters& parameters, uint32_t seed,
                                       RunObserver& observer,
                                       const std::function<bool()>& stopRequested) {
  Run run(parameters, seed);
  observer.runStarted(run.parameters, run.seed, run.world);
  RunEnd end;
  while (end.generationsRun < parameters.generationCount && !end.extinct) {
    if (stopRequested()) return std::nullopt;
    // Generations are numbered from 1; a result of 0 marks the run extinct and ends the loop.
    end.extinct = runGeneration(run, ++end.generationsRun, observer) == 0;
  }
  observer.runEnded(end);
  return end;
}
