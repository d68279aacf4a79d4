/*
 * Fills a RunRecord as the run reports to it. runStarted clears the record and keeps the empty
 * world as the first map. Each ended round may add a map, each opening census opens an entry that
 * its closing census completes, and runEnded keeps the end.
 */
#include "page/run_recorder.h"

#include "model/living_count.h"
#include "output/console_map.h"

namespace hunters {

void RunRecorder::runStarted(const RunParameters& parameters, uint32_t seed, const World& world) {
  record_ = RunRecord{};
  record_.parameters = parameters;
  record_.seed = seed;
  addFrame(0, 0, world);
}

void RunRecorder::openingCensus(int32_t generation, const GenerationStats& stats) {
  record_.census.push_back({generation, stats, {}});
}

void RunRecorder::roundEnded(int32_t generation, int32_t round, const World& world) {
  // With mapEvery 3, generations 1, 4, 7, ... keep the map of each of their rounds, and the
  // generations between keep none.
  if ((generation - 1) % mapEvery_ == 0) addFrame(generation, round, world);
}

void RunRecorder::closingCensus(int32_t generation, const GenerationStats& stats) {
  // A closing census only fills the entry its own generation opened; one with no such entry is
  // dropped.
  if (!record_.census.empty() && record_.census.back().generation == generation) {
    record_.census.back().closing = stats;
  }
}

void RunRecorder::addFrame(int32_t generation, int32_t round, const World& world) {
  Frame frame{generation, round, std::string(static_cast<size_t>(world.grid.size()), ' '),
              countLiving(world).byStrategy};
  // The grid is row-major like the console's drawing, so the symbols follow cell order.
  for (int32_t cell = 0; cell < world.grid.size(); ++cell) {
    frame.symbols[static_cast<size_t>(cell)] = mapSymbol(world.grid[cell], world.hunters);
  }
  record_.frames.push_back(std::move(frame));
}

}  // namespace hunters
