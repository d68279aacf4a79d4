#include "agents/reproduction.h"

#include <vector>

#include "run/arithmetic.h"
#include "run/random_source.h"

void reproduce(std::span<Hunter> hunters, int32_t hunterCount, int32_t survivorCount) {
  // The pool is complete before any record changes, so no child becomes a parent.
  std::vector<int32_t> parents;
  parents.reserve(static_cast<size_t>(survivorCount));
  for (int32_t i = 0; i < hunterCount; ++i) {
    if (hunters[i].isAlive()) parents.push_back(i);
  }

  for (Hunter& child : hunters.first(static_cast<size_t>(hunterCount))) {
    if (child.isAlive()) continue;
    const Hunter& a = hunters[parents[drawRandom() % survivorCount]];
    const Hunter& b = hunters[parents[drawRandom() % survivorCount]];
    child.setPower(truncatedMean(a.getPower(), b.getPower()));
    child.setAttackScore(truncatedMean(a.getAttackScore(), b.getAttackScore()));
    child.setShareScore(truncatedMean(a.getShareScore(), b.getShareScore()));
    child.setHoardScore(truncatedMean(a.getHoardScore(), b.getHoardScore()));
  }
}
