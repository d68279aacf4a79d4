#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lab/census_table.h"
#include "lab/row_spool.h"
#include "model/run_observer.h"

namespace hunters {

// The rounds table: one CSV row per run, generation and round, with the run's
// number, repetition, seed and parameters, then what that round did: the
// living by strategy at its end (as the map shows them, undecided apart), the
// hunters that died in it, its meetings by outcome, the food taken by
// attacking winners, the food eaten from the grid, and the food left on the
// grid and held by the living at its end. Whole numbers only.
extern const std::string ROUNDS_HEADER;  // without its newline

class RoundsTable final : public RunObserver {
 public:
  RoundsTable(RunLabel label, RowSpool& rows) : label_(label), rows_(rows) {}

  void runStarted(const RunParameters& parameters, uint32_t seed, const World&) override;
  void generationSetUp(int32_t generation, SetUpStage stage, const World& world) override;
  void roundStarted(int32_t generation, int32_t round) override;
  void encounter(const Encounter& encounter) override;
  void roundEnded(int32_t generation, int32_t round, const World& world) override;

 private:
  RunLabel label_;
  RowSpool& rows_;
  std::string runColumns_;
  std::string row_;
  int32_t foodValue_ = 0;
  int64_t aliveBefore_ = 0;
  int64_t foodCellsBefore_ = 0;
  std::array<int64_t, 3> meetings_{};  // fight, sharing, nothing
  int64_t foodTaken_ = 0;
};

}  // namespace hunters
