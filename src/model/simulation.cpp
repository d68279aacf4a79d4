#include "model/simulation.h"

#include "agents/reproduction.h"
#include "model/census.h"
#include "model/round.h"

namespace hunters {

Run::Run(const RunParameters& p, uint32_t runSeed)
    : parameters(p), seed(runSeed), random(runSeed), world(createWorld(p, random)) {}

void runRound(Run& run, int32_t generation, int32_t round, RunObserver& observer) {
  observer.roundStarted(generation, round);
  clearMetPass(run.world);
  movementPass(run.world, run.parameters, run.random);
  encounterPass(run.world, run.random, observer);
  consumptionPass(run.world);
  observer.roundEnded(generation, round, run.world);
}

int32_t runGeneration(Run& run, int32_t generation, RunObserver& observer,
                      GenerationStats* closing) {
  World& world = run.world;
  observer.generationStarted(generation);
  setUpGeneration(world, run.parameters, run.random,
                  [&](SetUpStage stage) { observer.generationSetUp(generation, stage, world); });

  GenerationStats stats;
  takeOpeningCensus(world.hunters, stats);
  observer.openingCensus(generation, stats);
  for (int32_t round = 1; round <= run.parameters.roundCount; ++round) {
    runRound(run, generation, round, observer);
  }
  takeClosingCensus(world.hunters, stats);
  observer.closingCensus(generation, stats);
  if (closing != nullptr) *closing = stats;

  const int32_t survivors = stats.survivors();
  if (survivors > 0) observer.reproduced(generation, reproduce(world.hunters, run.random));
  observer.generationEnded(generation);
  return survivors;
}

RunEnd runSimulation(const RunParameters& parameters, uint32_t seed, RunObserver& observer,
                     const StopRequest& stopRequested, const EndRule& endsHere) {
  Run run(parameters, seed);
  observer.runStarted(run.parameters, run.seed, run.world);
  RunEnd end;
  while (end.generationsRun < parameters.generationCount && !end.extinct) {
    if (stopRequested && stopRequested()) {
      end.stopped = true;
      return end;
    }
    GenerationStats closing;
    end.extinct = runGeneration(run, ++end.generationsRun, observer, &closing) == 0;
    if (!end.extinct && endsHere && endsHere(closing)) break;
  }
  observer.runEnded(end);
  return end;
}

}  // namespace hunters
