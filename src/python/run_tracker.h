#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/census.h"
#include "model/run_observer.h"
#include "model/world.h"

namespace hunters {

// Where a run stands: its world and parameters, the generation and round last
// run, and the censuses of that generation taken so far.
struct RunMoment {
  const World* world = nullptr;
  const RunParameters* parameters = nullptr;
  uint32_t seed = 0;
  int32_t generation = 0;  // 0 before the first generation opens
  int32_t round = 0;       // of that generation; 0 before its first round
  std::optional<GenerationStats> opening;
  std::optional<GenerationStats> closing;
  bool over = false;
};

// Follows a run's events to say where it stands at any time.
class RunTracker : public RunObserver {
 public:
  void runStarted(const RunParameters& parameters, uint32_t seed, const World& world) override;
  void openingCensus(int32_t generation, const GenerationStats& stats) override;
  void roundEnded(int32_t generation, int32_t round, const World& world) override;
  void closingCensus(int32_t generation, const GenerationStats& stats) override;
  void runEnded(const RunEnd& end) override;

  const RunMoment& moment() const { return moment_; }

 private:
  RunMoment moment_;
};

// One hunter as the module shows it: a record of plain fields, laid out for a
// numpy structured array.
struct HunterRecord {
  int32_t id;
  int32_t x;
  int32_t y;
  std::array<char32_t, 9> strategy;  // its name, as the tables write it, padded with zeros
  int32_t food;
  int32_t power;
  int32_t attackScore;
  int32_t shareScore;
  int32_t hoardScore;
  bool alive;
};

// Every hunter of `world`, in id order, into `records` (one a hunter).
void fillHunterRecords(const World& world, HunterRecord* records);

// The map of `world` as the console shows it: a line a row of the grid.
std::string mapText(const World& world);

}  // namespace hunters
