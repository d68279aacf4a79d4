/*
 * Counts hunters by strategy from the grid, reading each non-negative cell as an index into the
 * hunters.
 */
#include "model/living_count.h"

#include <numeric>

namespace hunters {

int32_t LivingCounts::total() const {
  return std::accumulate(byStrategy.begin(), byStrategy.end(), int32_t{0});
}

LivingCounts countLiving(const World& world) {
  LivingCounts counts;
  for (const int32_t cell : world.grid) {
    if (cell >= 0) ++counts.byStrategy[strategyIndex(world.hunters[cell].strategy())];
  }
  return counts;
}

}  // namespace hunters
