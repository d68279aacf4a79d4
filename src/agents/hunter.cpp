#include "agents/hunter.h"

#include <algorithm>
#include <cstddef>

#include "core/arithmetic.h"

namespace hunters {

Hunter Hunter::copy() const {
  // Every field: a field added to Hunter must be added here too, which the
  // size check recalls (look at the list below all the same: a small field
  // may fit where the line has room).
  static_assert(sizeof(Hunter) == 64, "a field was added to Hunter: copy it below");
  Hunter twin;
  twin.power = power;
  twin.food = food;
  twin.attackScore = attackScore;
  twin.shareScore = shareScore;
  twin.hoardScore = hoardScore;
  twin.recentlyMet = recentlyMet;
  twin.recentCount = recentCount;
  twin.alive = alive;
  twin.x = x;
  twin.y = y;
  twin.moreMet = moreMet;
  return twin;
}

void Hunter::clearMetBelow(int32_t n) {
  std::array<int32_t, 4> kept{NOBODY, NOBODY, NOBODY, NOBODY};
  int32_t keptCount = 0;
  for (int32_t i = 0; i < recentCount; ++i) {
    if (recentlyMet[i] >= n) kept[keptCount++] = recentlyMet[i];
  }
  std::erase_if(moreMet, [n](int32_t id) { return id < n; });
  // Kept spilled ids move up into the free places: moreMet holds ids only
  // while recentlyMet is full, which spilled() relies on.
  const auto moved = std::min(moreMet.size(), kept.size() - static_cast<size_t>(keptCount));
  for (size_t i = 0; i < moved; ++i) kept[keptCount++] = moreMet[i];
  moreMet.erase(moreMet.begin(), moreMet.begin() + static_cast<std::ptrdiff_t>(moved));
  recentlyMet = kept;
  recentCount = static_cast<int8_t>(keptCount);
}

bool Hunter::hasMetBeyondRecent(int32_t otherId) const {
  return std::find(moreMet.begin(), moreMet.end(), otherId) != moreMet.end();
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
