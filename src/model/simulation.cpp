/*
 * Drives a run. Run holds its parameters, random source and world. runRound runs the movement,
 * encounter and consumption passes. RunStepper opens a generation on its first round and closes it
 * after its last. runSimulation steps until the run is over, and observers hear each event as it
 * happens.
 */
#include "model/simulation.h"

#include "agents/reproduction.h"
#include "model/census.h"
#include "model/round.h"

namespace hunters {

Run::Run(const RunParameters& p, uint32_t runSeed)
    : parameters(p), seed(runSeed), random(runSeed), world(createWorld(p, random)) {}

Run::Run(const Run& other)
    : parameters(other.parameters),
      seed(other.seed),
      random(other.random),
      world(copyOf(other.world)) {}

void runRound(Run& run, int32_t generation, int32_t round, RunObserver& observer) {
  observer.roundStarted(generation, round);
  movementPass(run.world, run.parameters, run.random);
  // The observer is the encounter listener, so it hears each meeting during the pass, between
  // roundStarted and roundEnded.
  encounterPass(run.world, run.parameters, run.random, observer);
  consumptionPass(run.world, run.parameters);
  observer.roundEnded(generation, round, run.world);
}

namespace {

// A generation's opening: set-up and opening census.
void openGeneration(Run& run, int32_t generation, RunObserver& observer, GenerationStats& stats) {
  World& world = run.world;
  observer.generationStarted(generation);
  setUpGeneration(world, run.parameters, run.random,
                  [&](SetUpStage stage) { observer.generationSetUp(generation, stage, world); });
  // Starts from zero, so no figure of the previous generation carries into this one.
  stats = GenerationStats{};
  takeOpeningCensus(world.hunters, stats);
  observer.openingCensus(generation, stats);
}

// A generation's close: closing census, then reproduction when anybody
// survived. Returns the number of survivors.
int32_t closeGeneration(Run& run, int32_t generation, RunObserver& observer,
                        GenerationStats& stats) {
  World& world = run.world;
  takeClosingCensus(world.hunters, stats);
  observer.closingCensus(generation, stats);
  const int32_t survivors = stats.survivors();
  // Reproduction runs only when somebody survived; an extinct generation closes without it, and
  // that ends the run.
  if (survivors > 0) observer.reproduced(generation, reproduce(world.hunters, run.random));
  observer.generationEnded(generation);
  return survivors;
}

}  // namespace

RunStepper::RunStepper(const RunParameters& parameters, uint32_t seed, RunObserver& observer,
                       EndRule endsHere)
    : run_(parameters, seed), observer_(observer), endsHere_(std::move(endsHere)) {
  observer_.runStarted(run_.parameters, run_.seed, run_.world);
}

bool RunStepper::step() {
  if (over_) return false;
  // A round count of zero means no generation is open, so this step opens the next one and numbers
  // it.
  if (round_ == 0) openGeneration(run_, ++end_.generationsRun, observer_, stats_);
  runRound(run_, end_.generationsRun, ++round_, observer_);
  // With roundCount 3, steps one and two return here. The third records lastRound_ as 3, resets
  // round_ to 0 and closes the generation.
  if (round_ < run_.parameters.roundCount) return true;
  lastRound_ = round_;
  round_ = 0;
  end_.extinct = closeGeneration(run_, end_.generationsRun, observer_, stats_) == 0;
  // The end rule is asked only after the close, with that generation's closing figures. Extinction
  // or the last generation ends the run without asking it.
  over_ = end_.extinct || end_.generationsRun == run_.parameters.generationCount ||
          (endsHere_ && endsHere_(stats_));
  if (over_) observer_.runEnded(end_);
  // Returns true even on the step that ends the run; over() tells the caller that it has ended.
  return true;
}

RunEnd runSimulation(const RunParameters& parameters, uint32_t seed, RunObserver& observer,
                     const StopRequest& stopRequested, const EndRule& endsHere) {
  RunStepper stepper(parameters, seed, observer, endsHere);
  while (!stepper.over()) {
    // The stop request is asked only between generations, so a stopped run never leaves a
    // generation half done, and runEnded is not told.
    if (stepper.atGenerationStart() && stopRequested && stopRequested()) {
      RunEnd stopped = stepper.end();
      stopped.stopped = true;
      return stopped;
    }
    stepper.step();
  }
  return stepper.end();
}

}  // namespace hunters
