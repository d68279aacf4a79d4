#pragma once

#include <cstdint>
#include <iosfwd>

#include "model/census.h"
#include "model/run_observer.h"

namespace hunters {

// Writes a generation's opening census.
void writeOpeningCensus(std::ostream& genStream, int32_t generation, const GenerationStats& stats);
// Writes the closing census, and the extinction line when nobody survived.
void writeClosingCensus(std::ostream& genStream, const GenerationStats& stats);

// The generation report: the census of strategies at the start and end of
// every generation.
class GenerationReport final : public RunObserver {
 public:
  explicit GenerationReport(std::ostream& genStream) : gen_(genStream) {}

  void openingCensus(int32_t generation, const GenerationStats& stats) override {
    writeOpeningCensus(gen_, generation, stats);
  }
  void closingCensus(int32_t, const GenerationStats& stats) override {
    writeClosingCensus(gen_, stats);
  }

 private:
  std::ostream& gen_;
};

}  // namespace hunters
