// What one round costs on the largest, most crowded world, and what the vision
// scan costs when the range reaches far beyond the grid.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <streambuf>

#include "output/console_map.h"
#include "output/run_log.h"
#include "run/random_source.h"
#include "run/round.h"
#include "run/world.h"

namespace {

// Takes every byte and keeps none, so that the cost measured is that of making
// the lines, not of the disk. It counts the writes: one per line or map row.
class DiscardingBuffer : public std::streambuf {
 public:
  int64_t writes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    ++writes;
    return count;
  }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// The whole program's crowded benchmark world: answers
// "75 22 1200 300 3 10 0 0 0 0 0 10 100 4 100 0". Nothing is consumed and no
// attack costs food, so nobody dies and every round has 1200 hunters.
RunParameters crowdedWorld(int32_t visionRange) {
  RunParameters p;
  p.worldWidth = MAX_WORLD_WIDTH;
  p.worldHeight = MAX_WORLD_HEIGHT;
  p.hunterCount = 1200;
  p.foodCellCount = 300;
  p.foodValue = 3;
  p.startFood = 10;
  p.visionRange = visionRange;
  p.maxPower = 100;
  p.generationCount = 4;
  p.roundCount = 100;
  return p;
}

// A generation's set-up: the grid cleared, the hunters revived and placed, the food scattered.
void setUpGeneration(World& world, const RunParameters& p) {
  clearGrid(world.grid);
  placeHunters(world, p);
  placeFood(world, p);
}

// One round as the driver runs it, the map drawn to a console that keeps nothing.
// A new generation is set up (untimed) every `roundCount` rounds, so that the
// rounds measured mix early ones, with food about, and late ones, as a run does.
void BM_Round(benchmark::State& state) {
  const RunParameters p = crowdedWorld(10);
  randomSource().seed(1);
  World world = createWorld(p);
  setUpGeneration(world, p);

  DiscardingBuffer logBuffer;
  std::ostream log(&logBuffer);
  DiscardingBuffer mapBuffer;
  std::ostream mapStream(&mapBuffer);
  Console console{mapStream, false};

  int32_t roundNumber = 1;
  for (auto _ : state) {
    logRoundStart(log, roundNumber);
    clearMetPass(world, p);
    movementPass(world, p);
    encounterPass(world, p, log);
    consumptionPass(world, p);
    displayMap(world.grid, p.worldHeight, p.worldWidth, world.hunters, console);
    logRoundEnd(log, roundNumber);
    if (++roundNumber > p.roundCount) {
      state.PauseTiming();
      setUpGeneration(world, p);
      roundNumber = 1;
      state.ResumeTiming();
    }
  }
  state.counters["log_lines"] =
      benchmark::Counter(static_cast<double>(logBuffer.writes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Round)->Unit(benchmark::kMicrosecond);

// One hunter's move from the square nearest the middle of the crowded world.
// The scan stops where all four lines have left the grid, so a range of 76,
// one more than the widest grid, and the largest range cost the same.
void BM_VisionScan(benchmark::State& state) {
  const RunParameters p = crowdedWorld(static_cast<int32_t>(state.range(0)));
  randomSource().seed(1);
  World world = createWorld(p);
  setUpGeneration(world, p);

  const int32_t middleX = p.worldWidth / 2;
  const int32_t middleY = p.worldHeight / 2;
  Hunter* nearest = nullptr;
  int32_t nearestDistance = std::numeric_limits<int32_t>::max();
  for (Hunter& hunter : world.hunters) {
    const int32_t distance = std::abs(hunter.getX() - middleX) + std::abs(hunter.getY() - middleY);
    if (distance < nearestDistance) {
      nearest = &hunter;
      nearestDistance = distance;
    }
  }
  Hunter& hunter = *nearest;
  const int32_t homeX = hunter.getX();
  const int32_t homeY = hunter.getY();
  const size_t home = static_cast<size_t>(cellIndex(homeX, homeY, p.worldWidth));
  const int32_t id = world.grid[home];

  for (auto _ : state) {
    // The same draws every time, should the step fall back on chance.
    randomSource().seed(7);
    hunter.move(world.grid, p.worldWidth, p.worldHeight, CELL_EMPTY, CELL_FOOD);
    benchmark::DoNotOptimize(world.grid.data());
    // Back to where it started, so that every iteration scans the same world.
    world.grid[static_cast<size_t>(cellIndex(hunter.getX(), hunter.getY(), p.worldWidth))] =
        CELL_EMPTY;
    world.grid[home] = id;
    hunter.setPosition(homeX, homeY);
  }
}
BENCHMARK(BM_VisionScan)->Arg(76)->Arg(std::numeric_limits<int32_t>::max());

}  // namespace

BENCHMARK_MAIN();
