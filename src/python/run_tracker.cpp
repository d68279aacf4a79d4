/*
 * Keeps a RunMoment current from the run's observer events, and turns a world into the plain
 * records and text map the module returns. runStarted resets the moment and points it at the world
 * and parameters. Each opening census starts a generation at round 0 with no closing census,
 * rounds and closings fill it in, and runEnded marks it over.
 */
#include "python/run_tracker.h"

#include "output/strategy_styles.h"

namespace hunters {

void RunTracker::runStarted(const RunParameters& parameters, uint32_t seed, const World& world) {
  // The reset clears any census, round or over flag left from an earlier run this tracker heard.
  moment_ = RunMoment{};
  moment_.world = &world;
  moment_.parameters = &parameters;
  moment_.seed = seed;
}

void RunTracker::openingCensus(int32_t generation, const GenerationStats& stats) {
  moment_.generation = generation;
  moment_.round = 0;
  moment_.opening = stats;
  moment_.closing.reset();
}

void RunTracker::roundEnded(int32_t, int32_t round, const World&) { moment_.round = round; }

void RunTracker::closingCensus(int32_t, const GenerationStats& stats) { moment_.closing = stats; }

void RunTracker::runEnded(const RunEnd&) { moment_.over = true; }

void fillHunterRecords(const World& world, HunterRecord* records) {
  for (size_t id = 0; id < world.hunters.size(); ++id) {
    const Hunter& hunter = world.hunters[id];
    HunterRecord& record = records[id];
    // {} zero-fills the strategy array before the name goes in, so a name shorter than nine
    // characters ends in zeros.
    record = HunterRecord{static_cast<int32_t>(id),
                          hunter.getX(),
                          hunter.getY(),
                          {},
                          hunter.getFood(),
                          hunter.getPower(),
                          hunter.getAttackScore(),
                          hunter.getShareScore(),
                          hunter.getHoardScore(),
                          hunter.isAlive()};
    const char* name = strategyRow(hunter.strategy()).name;
    // Stops at the name's end or after nine characters, whichever comes first, so longer names are
    // cut.
    for (size_t c = 0; c < record.strategy.size() && name[c] != '\0'; ++c) {
      record.strategy[c] = static_cast<char32_t>(name[c]);
    }
  }
}

std::string mapText(const World& world) {
  // The console's symbols, on a line as long as the world is wide, however wide.
  const WorldShape shape = world.shape();
  std::string text;
  // Room for width + 1 characters a row, counted in size_t: a 3-wide, 2-high world reserves 8.
  text.reserve(static_cast<size_t>(shape.width + 1) * static_cast<size_t>(shape.height));
  for (int32_t y = 0; y < shape.height; ++y) {
    for (int32_t x = 0; x < shape.width; ++x) {
      text += mapSymbol(world.grid[shape.cellOf(x, y)], world.hunters);
    }
    text += '\n';
  }
  return text;
}

}  // namespace hunters
