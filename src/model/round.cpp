#include "model/round.h"

#include "core/arithmetic.h"
#include "core/prefetch.h"

namespace hunters {

namespace {

// How many hunters ahead of the one moving the movement pass fetches what
// its move will read.
constexpr int32_t MOVE_FETCH_AHEAD = 8;

// Fetching ahead pays only where the records and the grid no longer fit a
// core's cache; in a small world it is work for nothing (about a tenth of a
// round at 75 x 22). This many bytes of records, some 8,000 hunters, is past
// half of a typical second-level cache.
constexpr size_t FETCH_FROM_BYTES = size_t{512} * 1024;

// How far the passes fetch ahead: to the last hunter, or, in a small world,
// not at all.
int32_t fetchEnd(const World& world) {
  const size_t bytes = world.hunters.size() * sizeof(Hunter);
  return bytes < FETCH_FROM_BYTES ? 0 : static_cast<int32_t>(world.hunters.size());
}

}  // namespace

void movementPass(World& world, const RunParameters& p, RandomSource& random) {
  const auto hunterCount = static_cast<int32_t>(world.hunters.size());
  const int32_t fetchUpTo = fetchEnd(world);
  for (int32_t i = 0; i < hunterCount; ++i) {
    // What a move reads lies anywhere in the grid: fetched ahead, from where
    // the hunter stands now; the hunters moving before it seldom change that.
    if (i + MOVE_FETCH_AHEAD < fetchUpTo) {
      const Hunter& ahead = world.hunters[static_cast<size_t>(i + MOVE_FETCH_AHEAD)];
      world.grid.prefetchAround(ahead.getX(), ahead.getY());
    }
    Hunter& hunter = world.hunters[static_cast<size_t>(i)];
    // Forgetting on the same visit as moving saves a walk over every record:
    // no move reads whom anybody met.
    hunter.clearMet(hunterCount);
    if (!hunter.isAlive()) continue;
    hunter.move(world.grid, p.visionRange, random);
    hunter.eat(world.grid, p.foodValue);
  }
}

namespace {

// How many hunters ahead of the one meeting its neighbours the pass fetches
// what the meetings will read: far enough to hide a fetch from memory, near
// enough that it is still cached when used.
constexpr int32_t FETCH_AHEAD = 8;

// The squares around hunter `index` (its own row, the one above, the one below).
[[gnu::always_inline]] inline void fetchSquaresAround(const World& world, int32_t index) {
  const Hunter& hunter = world.hunters[static_cast<size_t>(index)];
  for (const int32_t cell : cellsAround(hunter.getX(), hunter.getY(), world.shape())) {
    prefetch(world.grid.data() + cell);
  }
}

// The records of the hunters around hunter `index`, whose squares were
// fetched earlier: in a large world they lie anywhere in a large array.
[[gnu::always_inline]] inline void fetchNeighbours(const World& world, int32_t index) {
  const Hunter& hunter = world.hunters[static_cast<size_t>(index)];
  for (const int32_t cell : cellsAround(hunter.getX(), hunter.getY(), world.shape())) {
    // Without a branch: whether a square holds a hunter is anybody's guess.
    // A square without one fetches the hunter's own record, which is cached.
    const int32_t other = world.grid[cell];
    // (A sign mask, since g++ makes a branch of a plain choice.)
    const int32_t fetched = other + ((other >> 31) & (index - other));
    // A record is one cache line.
    prefetch(&world.hunters[static_cast<size_t>(fetched)]);
  }
}

}  // namespace

void encounterPass(World& world, const RunParameters& p, RandomSource& random,
                   EncounterListener& listener) {
  const EncounterTerms terms{p.attackCost, p.attackOffset, p.shareOffset, p.hoardOffset};
  const auto hunterCount = static_cast<int32_t>(world.hunters.size());
  // Each meeting reads its partner's record, anywhere in the array: in a
  // large world, a fetch from memory each. They are fetched ahead, in two
  // steps: the squares around a hunter, then the records of those on them.
  const int32_t fetchUpTo = fetchEnd(world);
  for (int32_t i = 0; i < hunterCount; ++i) {
    if (i + 2 * FETCH_AHEAD < fetchUpTo) fetchSquaresAround(world, i + 2 * FETCH_AHEAD);
    if (i + FETCH_AHEAD < fetchUpTo) fetchNeighbours(world, i + FETCH_AHEAD);
    if (!world.hunters[i].isAlive()) continue;
    findEncounters(world.grid, world.shape(), world.hunters, i, terms, random, listener);
  }
}

void consumptionPass(World& world, const RunParameters& p) {
  for (Hunter& hunter : world.hunters) {
    if (!hunter.isAlive()) continue;
    hunter.setFood(addSaturated(hunter.getFood(), -int64_t{p.consumption}));
    if (hunter.getFood() >= 0) continue;
    hunter.setAlive(false);
    world.grid.put(world.shape().cellOf(hunter.getX(), hunter.getY()), CELL_EMPTY);
  }
}

}  // namespace hunters
