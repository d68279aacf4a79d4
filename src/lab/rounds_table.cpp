/*
 * Builds rounds-table rows from run observer callbacks. runStarted fixes the run columns and the
 * food value. generationSetUp records the living and the food cells before the first round.
 * roundStarted clears the round's meeting and loot tallies, and encounter adds to them. roundEnded
 * writes one row and makes its end counts the baseline for the next round, so deaths and food
 * eaten are differences from that baseline.
 */
#include "lab/rounds_table.h"

#include <charconv>

namespace hunters {

namespace {

std::string headerRow() {
  return runColumnsHeader() +
         ",generation,round,alive_attacking,alive_sharing,alive_hoarding,alive_undecided,deaths,"
         "meetings_fight,meetings_sharing,meetings_nothing,food_taken,food_eaten,food_on_grid,"
         "food_held";
}

void appendNumber(std::string& text, int64_t value) {
  // Any int64 fits in 20 characters with its sign, so to_chars always has room here.
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, end);
}

int64_t livingOf(const World& world) {
  int64_t living = 0;
  for (const Hunter& hunter : world.hunters) living += hunter.isAlive() ? 1 : 0;
  return living;
}

}  // namespace

const std::string ROUNDS_HEADER = headerRow();

void RoundsTable::runStarted(const RunParameters& parameters, uint32_t seed, const World&) {
  runColumns_ = runColumnsText(label_, seed, parameters);
  foodValue_ = parameters.foodValue;
}

// Each stage of the set-up may place hunters or food: the last one seen holds both.
void RoundsTable::generationSetUp(int32_t, SetUpStage, const World& world) {
  aliveBefore_ = livingOf(world);
  foodCellsBefore_ = world.grid.foodCount();
}

void RoundsTable::roundStarted(int32_t, int32_t) {
  meetings_ = {};
  foodTaken_ = 0;
}

void RoundsTable::encounter(const Encounter& encounter) {
  // The outcome indexes meetings_ as fight, sharing, nothing, so it must be below 3.
  ++meetings_[static_cast<size_t>(encounter.outcome)];
  foodTaken_ += encounter.loot;
}

void RoundsTable::roundEnded(int32_t generation, int32_t round, const World& world) {
  std::array<int64_t, 4> alive{};
  int64_t held = 0;
  for (const Hunter& hunter : world.hunters) {
    if (!hunter.isAlive()) continue;
    // The strategy indexes four slots, keeping the undecided apart from the hoarders.
    ++alive[static_cast<size_t>(hunter.strategy())];
    held += hunter.getFood();
  }
  const int64_t living = alive[0] + alive[1] + alive[2] + alive[3];
  const int64_t foodCells = world.grid.foodCount();
  std::string& row = row_;
  row = runColumns_;
  for (const int64_t value :
       {int64_t{generation}, int64_t{round}, alive[0], alive[1], alive[2], alive[3],
        aliveBefore_ - living, meetings_[0], meetings_[1], meetings_[2], foodTaken_,
        (foodCellsBefore_ - foodCells) * foodValue_, foodCells * foodValue_, held}) {
    appendNumber(row, value);
    row += ',';
  }
  // Turns the trailing comma into the row's newline.
  row.back() = '\n';
  rows_.append(row);
  aliveBefore_ = living;
  foodCellsBefore_ = foodCells;
}

}  // namespace hunters
