#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace hunters {

// The strategy a hunter follows: the one whose score is strictly above both
// others, or Undecided while two or three scores share the top.
enum class Strategy { Attack, Share, Hoard, Undecided };

// One strategy as every output names it, and the census class that counts it.
struct StrategyRow {
  Strategy strategy;
  const char* name;  // as reports, tables and pages write it
  char letter;       // the console map's
  // The strategy whose census class counts these hunters: its own, except
  // that the census counts an Undecided hunter with the hoarders.
  Strategy countedAs;
};

// Every strategy, in the order of Strategy: the census classes first.
inline constexpr std::array<StrategyRow, 4> STRATEGIES{{
    {Strategy::Attack, "attacking", 'A', Strategy::Attack},
    {Strategy::Share, "sharing", 'S', Strategy::Share},
    {Strategy::Hoard, "hoarding", 'H', Strategy::Hoard},
    {Strategy::Undecided, "undecided", 'N', Strategy::Hoard},
}};

constexpr size_t strategyIndex(Strategy strategy) { return static_cast<size_t>(strategy); }
constexpr const StrategyRow& strategyRow(Strategy strategy) {
  return STRATEGIES[strategyIndex(strategy)];
}

// A number for each strategy, indexed by Strategy.
using StrategyCounts = std::array<int32_t, STRATEGIES.size()>;

// The classes of the census: the strategies that count as themselves.
constexpr size_t CENSUS_CLASS_COUNT = [] {
  size_t count = 0;
  for (const StrategyRow& row : STRATEGIES) count += row.countedAs == row.strategy ? 1 : 0;
  return count;
}();

// Indexing by Strategy holds; the census classes lead, so that the first
// CENSUS_CLASS_COUNT rows are they, and every strategy is counted in one of them.
static_assert([] {
  for (size_t s = 0; s < STRATEGIES.size(); ++s) {
    const StrategyRow& row = STRATEGIES[s];
    if (strategyIndex(row.strategy) != s) return false;
    if ((s < CENSUS_CLASS_COUNT) != (row.countedAs == row.strategy)) return false;
    if (strategyIndex(row.countedAs) >= CENSUS_CLASS_COUNT) return false;
  }
  return true;
}());

}  // namespace hunters
