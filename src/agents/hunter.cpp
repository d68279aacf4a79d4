#include "agents/hunter.h"

#include <algorithm>

#include "run/arithmetic.h"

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

void Hunter::breakTie(RandomSource& random) {
  // Either of two tied scores wins on an even draw for the first-named one.
  auto raiseOneOf = [&random](int32_t& first, int32_t& second) {
    int32_t& winner = random.draw() % 2 == 0 ? first : second;
    winner = addSaturated(winner, 1);
  };
  if (attackScore == shareScore && attackScore > hoardScore) {
    raiseOneOf(attackScore, shareScore);
  } else if (attackScore == hoardScore && attackScore > shareScore) {
    raiseOneOf(attackScore, hoardScore);
  } else if (shareScore == hoardScore && shareScore > attackScore) {
    raiseOneOf(shareScore, hoardScore);
  } else if (attackScore == shareScore && shareScore == hoardScore) {
    int32_t* const scores[] = {&attackScore, &shareScore, &hoardScore};
    int32_t& winner = *scores[random.draw() % 3];
    winner = addSaturated(winner, 1);
  }
}
