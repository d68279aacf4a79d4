/*
 * Runs the generations. The world is created and shown once. Each generation then clears the grid,
 * places hunters and then food, takes an opening census, plays roundCount rounds, takes a closing
 * census and breeds from the survivors. The run stops after the last generation, or after the
 * first generation that nobody survives. Each round clears the met marks, moves and feeds,
 * resolves encounters and charges consumption, then shows the map and pauses for the display
 * delay.
 */
#include "run/simulation.h"

#include <ostream>

#include "agents/reproduction.h"
#include "output/census.h"
#include "output/output_files.h"
#include "output/run_log.h"
#include "run/platform.h"
#include "run/round.h"
#include "run/world.h"

namespace {

void showMap(const World& world, const RunParameters& p, Console& console) {
  displayMap(world.grid, p.worldHeight, p.worldWidth, world.hunters, console);
  pauseFor(p.sleepDelay);
}

void runRound(World& world, const RunParameters& p, int32_t roundNumber, Console& console,
              std::ostream& log) {
  logRoundStart(log, roundNumber);
  clearMetPass(world, p);
  movementPass(world, p);
  encounterPass(world, p, log);
  consumptionPass(world, p);
  showMap(world, p, console);
  logRoundEnd(log, roundNumber);
}

// Runs one generation; returns false when nobody survived it.
bool runGeneration(World& world, const RunParameters& p, int32_t generationNumber, Console& console,
                   OutputFiles& files) {
  std::ostream& log = files.logStream();
  logGenerationStart(log, generationNumber);
  clearGrid(world.grid);
  logWorldInitialized(log);
  placeHunters(world, p);
  logHuntersPlaced(log);
  placeFood(world, p);
  logFoodPlaced(log);

  GenerationStats stats;
  takeOpeningCensus(world.hunters, stats);
  writeOpeningCensus(files.genStream(), generationNumber, stats);
  for (int32_t r = 0; r < p.roundCount; ++r) runRound(world, p, r + 1, console, log);
  takeClosingCensus(world.hunters, stats);
  writeClosingCensus(files.genStream(), stats);

  const int32_t survivors = stats.survivors();
  // Reproduction runs only with at least one survivor. With none, the loop in runSimulation stops
  // before another set-up.
  if (survivors > 0) reproduce(world.hunters, p.hunterCount, survivors);
  logGenerationEnd(log, generationNumber);
  return survivors > 0;
}

}  // namespace

int runSimulation(const RunParameters& p, Console& console, std::ostream& errors,
                  const std::filesystem::path& outputDirectory) {
  World world = createWorld(p);
  showMap(world, p, console);

  // The output files open only after the empty world has been shown.
  OutputFiles files(outputDirectory);
  logRunStart(files.logStream());
  bool anySurvivors = true;
  for (int32_t g = 0; g < p.generationCount && anySurvivors; ++g) {
    anySurvivors = runGeneration(world, p, g + 1, console, files);
  }
  logRunEnd(files.logStream());
  console.out << '\n' << std::flush;
  return files.close(errors) ? 0 : 1;
}
