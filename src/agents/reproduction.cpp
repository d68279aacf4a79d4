/*
 * Refills each dead hunter's record with the truncated means of two survivors' power and scores,
 * drawn at random from the alive indices gathered first; food, position, liveness and the met
 * record are left as they were.
 */
#include "agents/reproduction.h"

#include "core/arithmetic.h"

namespace hunters {

std::vector<Birth> reproduce(std::span<Hunter> hunters, RandomSource& random) {
  // The pool is complete before any record changes, so no child becomes a parent.
  std::vector<int32_t> parents;
  for (size_t i = 0; i < hunters.size(); ++i) {
    if (hunters[i].isAlive()) parents.push_back(static_cast<int32_t>(i));
  }
  const auto poolSize = static_cast<int32_t>(parents.size());

  std::vector<Birth> births;
  // One birth per dead record, so this reserve is the final size.
  births.reserve(hunters.size() - parents.size());
  for (size_t i = 0; i < hunters.size(); ++i) {
    Hunter& child = hunters[i];
    if (child.isAlive()) continue;
    // The draws are independent, so both parents may be one survivor; with three alive, a draw of
    // 7 picks parents[1].
    const int32_t first = parents[random.draw() % poolSize];
    const int32_t second = parents[random.draw() % poolSize];
    const Hunter& a = hunters[first];
    const Hunter& b = hunters[second];
    child.setPower(truncatedMean(a.getPower(), b.getPower()));
    child.setAttackScore(truncatedMean(a.getAttackScore(), b.getAttackScore()));
    child.setShareScore(truncatedMean(a.getShareScore(), b.getShareScore()));
    child.setHoardScore(truncatedMean(a.getHoardScore(), b.getHoardScore()));
    births.push_back({static_cast<int32_t>(i), first, second});
  }
  return births;
}

}  // namespace hunters
