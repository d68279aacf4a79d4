#pragma once

#include <cstdint>

#include "model/run_observer.h"
#include "page/run_record.h"

namespace hunters {

// Writes down a run for its report: every map the console draws (the empty
// world first, then the world after each round), with the living hunters per
// strategy, and both censuses of every generation. With `mapEvery` above 1,
// only the maps of generations 1, 1 + mapEvery, ... are kept after the first.
class RunRecorder final : public RunObserver {
 public:
  explicit RunRecorder(int32_t mapEvery = 1) : mapEvery_(mapEvery) {}

  void runStarted(const RunParameters& parameters, uint32_t seed, const World& world) override;
  void openingCensus(int32_t generation, const GenerationStats& stats) override;
  void roundEnded(int32_t generation, int32_t round, const World& world) override;
  void closingCensus(int32_t generation, const GenerationStats& stats) override;
  void runEnded(const RunEnd& end) override { record_.end = end; }

  const RunRecord& record() const { return record_; }

 private:
  void addFrame(int32_t generation, int32_t round, const World& world);

  RunRecord record_;
  int32_t mapEvery_;
};

}  // namespace hunters
