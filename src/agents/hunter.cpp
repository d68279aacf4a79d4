#include "agents/hunter.h"

#include <algorithm>

#include "core/arithmetic.h"

namespace hunters {

Hunter Hunter::copy() const {
  // Every field, the table of met flags copied apart: a field added to Hunter
  // must be added here too, which the size check below recalls.
  static_assert(sizeof(Hunter) == (sizeof(void*) == 8 ? 96 : 84),
                "a field was added to Hunter: copy it below");
  Hunter twin;
  twin.power = power;
  twin.food = food;
  twin.attackScore = attackScore;
  twin.shareScore = shareScore;
  twin.hoardScore = hoardScore;
  twin.attackCost = attackCost;
  twin.attackOffset = attackOffset;
  twin.shareOffset = shareOffset;
  twin.hoardOffset = hoardOffset;
  twin.recentlyMet = recentlyMet;
  twin.recentCount = recentCount;
  twin.spilled = spilled;
  twin.alive = alive;
  twin.x = x;
  twin.y = y;
  twin.visionRange = visionRange;
  twin.consumption = consumption;
  twin.metCount = metCount;
  if (met) {
    twin.met = std::make_unique<uint8_t[]>(static_cast<size_t>(metCount));
    std::copy_n(met.get(), metCount, twin.met.get());
  }
  return twin;
}

void Hunter::allocateMet(int32_t n) {
  met = std::make_unique<uint8_t[]>(static_cast<size_t>(n));
  metCount = n;
  recentlyMet.fill(NOBODY);
  recentCount = 0;
  spilled = false;
}

void Hunter::clearMetBelow(int32_t n) {
  std::array<int32_t, 4> kept{NOBODY, NOBODY, NOBODY, NOBODY};
  int32_t keptCount = 0;
  for (int32_t i = 0; i < recentCount; ++i) {
    if (recentlyMet[i] >= n) kept[keptCount++] = recentlyMet[i];
  }
  recentlyMet = kept;
  recentCount = keptCount;
  if (n < metCount) {
    std::fill_n(met.get(), n, uint8_t{0});
  } else if (spilled) {
    std::fill_n(met.get(), metCount, uint8_t{0});
    spilled = false;
  }
}

void Hunter::raiseOneTopScore(RandomSource& random) {
  // The tied scores in the order attack, share, hoard: of two, an even draw
  // raises the first; of three, the draw modulo 3 picks one.
  const std::array<int32_t*, 3> scores{&attackScore, &shareScore, &hoardScore};
  const int32_t top = std::max({attackScore, shareScore, hoardScore});
  std::array<int32_t*, 3> tied{};
  int32_t tiedCount = 0;
  for (int32_t* score : scores) {
    if (*score == top) tied[tiedCount++] = score;
  }
  int32_t& winner = *tied[random.draw() % tiedCount];
  winner = addSaturated(winner, 1);
}

}  // namespace hunters
