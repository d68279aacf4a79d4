#pragma once

#include <cstdint>
#include <functional>

#include "core/random_source.h"
#include "core/run_parameters.h"
#include "model/run_observer.h"
#include "model/world.h"

namespace hunters {

// One run's state: its parameters, its own random source and its world. Runs
// share nothing, so any number of them can go side by side.
struct Run {
  // Seeds the source and creates the world, which takes the first draws.
  Run(const RunParameters& parameters, uint32_t seed);
  // The same state, world and random source included, sharing nothing.
  Run(const Run& other);
  Run& operator=(const Run&) = delete;

  RunParameters parameters;
  uint32_t seed;
  RandomSource random;
  World world;
};

// One round: the met, movement, encounter and consumption passes, told to `observer`.
void runRound(Run& run, int32_t generation, int32_t round, RunObserver& observer);

// Asked before each generation whether the run should stop there.
using StopRequest = std::function<bool()>;

// Asked with each generation's closing census whether the run ends there, a
// study's own end (one strategy holding every living hunter, say).
using EndRule = std::function<bool(const GenerationStats& closing)>;

// A run taken a round at a time, for a view that shows each map as it comes:
// it tells `observer` the same events, in the same order, as runSimulation.
// A copy goes on from the same state, telling the same observer.
class RunStepper {
 public:
  // Creates the run and tells its start.
  RunStepper(const RunParameters& parameters, uint32_t seed, RunObserver& observer,
             EndRule endsHere = nullptr);

  // Runs the next round: the set-up of its generation first when it opens
  // one; the generation's close after its last round, and the run's end when
  // that was the last generation. False, doing nothing, once the run is over.
  bool step();
  bool over() const { return over_; }
  // The next step opens a generation: where a run may be stopped.
  bool atGenerationStart() const { return round_ == 0; }
  // The generation and round last run; 0 and 0 before the first round.
  int32_t generation() const { return end_.generationsRun; }
  int32_t round() const { return round_ == 0 ? lastRound_ : round_; }
  const World& world() const { return run_.world; }
  const RunParameters& parameters() const { return run_.parameters; }
  // How the run ended, or how far it went.
  const RunEnd& end() const { return end_; }

 private:
  Run run_;
  RunObserver& observer_;
  EndRule endsHere_;
  RunEnd end_;
  GenerationStats stats_;
  int32_t round_ = 0;      // rounds run of the open generation; 0 when none is open
  int32_t lastRound_ = 0;  // the round that closed the last generation
  bool over_ = false;
};

// The one driver of a run: from the empty world to the last generation, or to
// the first generation that nobody survives, or that `endsHere` (if given)
// ends, told to `observer`. When `stopRequested` (if given) says yes before a
// generation, the run stops there, its end is not told, and the result says
// it stopped.
RunEnd runSimulation(const RunParameters& parameters, uint32_t seed, RunObserver& observer,
                     const StopRequest& stopRequested = nullptr, const EndRule& endsHere = nullptr);

}  // namespace hunters
