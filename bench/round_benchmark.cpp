// What one round costs on the largest, most crowded world, and what the vision
// scan costs when the range reaches far beyond the grid.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <streambuf>

#include "core/random_source.h"
#include "model/simulation.h"
#include "model/world.h"
#include "output/console_map.h"
#include "output/run_log.h"

namespace hunters {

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
  p.worldWidth = CONSOLE_WORLD.width;
  p.worldHeight = CONSOLE_WORLD.height;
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

// Rounds of the driver on the crowded world, told to `observer`. A new
// generation is set up (untimed) every `roundCount` rounds, so that the rounds
// measured mix early ones, with food about, and late ones, as a run does.
void measureRounds(benchmark::State& state, Run& run, RunObserver& observer) {
  setUpGeneration(run.world, run.parameters, run.random);
  int32_t roundNumber = 1;
  for (auto _ : state) {
    runRound(run, 1, roundNumber, observer);
    if (++roundNumber > run.parameters.roundCount) {
      state.PauseTiming();
      setUpGeneration(run.world, run.parameters, run.random);
      roundNumber = 1;
      state.ResumeTiming();
    }
  }
  state.counters["agent_steps_per_s"] =
      benchmark::Counter(static_cast<double>(run.parameters.hunterCount),
                         benchmark::Counter::kIsIterationInvariantRate);
}

// One round as the program runs it: the log made, the map drawn, both to
// streams that keep nothing.
void BM_Round(benchmark::State& state) {
  Run run(crowdedWorld(10), 1);
  DiscardingBuffer logBuffer;
  std::ostream log(&logBuffer);
  DiscardingBuffer mapBuffer;
  std::ostream mapStream(&mapBuffer);
  Console console{mapStream};
  ConsoleMap map(console, 0);
  RunLog runLog(log);
  RunObservers observers{&map, &runLog};
  measureRounds(state, run, observers);
  state.counters["log_lines"] =
      benchmark::Counter(static_cast<double>(logBuffer.writes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Round)->Unit(benchmark::kMicrosecond);

// One round with nobody watching: the simulation alone, no text made.
void BM_RoundHeadless(benchmark::State& state) {
  Run run(crowdedWorld(10), 1);
  RunObserver nobody;
  measureRounds(state, run, nobody);
}
BENCHMARK(BM_RoundHeadless)->Unit(benchmark::kMicrosecond);

// A crowded world of any size, kept as the console's crowded world is: no
// food eaten each round and no cost of attacking, so nobody dies and every
// round has every hunter; about three in five squares hold a hunter and one
// in seven food.
RunParameters crowdedWorldOf(int32_t width, int32_t height, int32_t hunters) {
  RunParameters p = crowdedWorld(10);
  p.worldWidth = width;
  p.worldHeight = height;
  p.hunterCount = hunters;
  p.foodCellCount = width * height / 7;
  return p;
}

// One round with nobody watching on worlds from the console's largest to the
// model's: the cost of a hunter's step should not grow with the world.
void BM_RoundOfWorld(benchmark::State& state) {
  Run run(crowdedWorldOf(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                         static_cast<int32_t>(state.range(2))),
          1);
  RunObserver nobody;
  measureRounds(state, run, nobody);
}
BENCHMARK(BM_RoundOfWorld)
    ->Args({75, 22, 1200})
    ->Args({150, 100, 10'000})
    ->Args({255, 255, 40'000})
    ->ArgNames({"width", "height", "hunters"})
    ->Unit(benchmark::kMicrosecond);

// One hunter's move from the square nearest the middle of the crowded world.
// The grid counts what lies along each line, so a range of 76, one more than
// the widest grid, and the largest range cost the same.
void BM_VisionScan(benchmark::State& state) {
  const RunParameters p = crowdedWorld(static_cast<int32_t>(state.range(0)));
  RandomSource random(1);
  World world = createWorld(p, random);
  setUpGeneration(world, p, random);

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
  const int32_t home = world.shape().cellOf(homeX, homeY);
  const int32_t id = world.grid[home];

  for (auto _ : state) {
    // The same draws every time, should the step fall back on chance.
    RandomSource fallback(7);
    hunter.move(world.grid, p.visionRange, fallback);
    benchmark::DoNotOptimize(world.grid.data());
    // Back to where it started, so that every iteration scans the same world.
    world.grid.put(world.shape().cellOf(hunter.getX(), hunter.getY()), CELL_EMPTY);
    world.grid.put(home, id);
    hunter.setPosition(homeX, homeY);
  }
}
BENCHMARK(BM_VisionScan)->Arg(76)->Arg(std::numeric_limits<int32_t>::max());

}  // namespace

}  // namespace hunters

BENCHMARK_MAIN();
