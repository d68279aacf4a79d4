#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "agents/strategy.h"
#include "core/grid.h"
#include "core/random_source.h"

namespace hunters {

// Cell scores of the vision scan, by what the looking hunter sees.
constexpr int32_t SCORE_FOOD = 5;
constexpr int32_t SCORE_HUNTER_ATTACK = 4;
constexpr int32_t SCORE_HUNTER_SHARE = 4;
constexpr int32_t SCORE_HUNTER_HOARD = 0;

// One agent of the run. A plain record: the driver sets every field before any
// behaviour runs. A record is one cache line: in a large world a meeting's
// partner lies anywhere in a large array, where each line is a fetch from
// memory, and every pass of a round walks the records, so it holds only what
// differs from hunter to hunter; what a run sets alike for all (costs,
// offsets, vision, consumption) comes with the calls. Hunters live in one
// array for the whole run and are never copied; offspring are made by
// overwriting the fields of a dead hunter.
class alignas(64) Hunter {
 public:
  Hunter() = default;
  Hunter(const Hunter&) = delete;
  Hunter& operator=(const Hunter&) = delete;
  // A copy with a met table of its own, for a view that keeps earlier states
  // of a run: within a run no hunter is ever copied.
  Hunter copy() const;
  Hunter(Hunter&&) = default;
  Hunter& operator=(Hunter&&) = default;

  int32_t getX() const { return x; }
  int32_t getY() const { return y; }
  // Requires: a square of a grid, whose lines are at most 255 squares long.
  void setPosition(int32_t newX, int32_t newY) {
    x = static_cast<uint8_t>(newX);
    y = static_cast<uint8_t>(newY);
  }
  int32_t getPower() const { return power; }
  void setPower(int32_t value) { power = value; }
  int32_t getFood() const { return food; }
  void setFood(int32_t value) { food = value; }
  bool isAlive() const { return alive; }
  void setAlive(bool value) { alive = value; }
  int32_t getAttackScore() const { return attackScore; }
  void setAttackScore(int32_t value) { attackScore = value; }
  int32_t getShareScore() const { return shareScore; }
  void setShareScore(int32_t value) { shareScore = value; }
  int32_t getHoardScore() const { return hoardScore; }
  void setHoardScore(int32_t value) { hoardScore = value; }

  // Whom the hunter has met since its record was last cleared, by id. The
  // record grows with the meetings, not with the number of hunters.
  // Clears what it holds of the ids below n.
  void clearMet(int32_t n) {
    // The round's usual clear: every id is below n and none spilled past the four.
    if (!spilled() && recentBelow(n)) {
      recentlyMet.fill(NOBODY);
      recentCount = 0;
      return;
    }
    clearMetBelow(n);
  }
  bool hasMet(int32_t otherId) const {
    // Free places hold NOBODY, so all four can be compared at once.
    const int32_t recent = (recentlyMet[0] == otherId) + (recentlyMet[1] == otherId) +
                           (recentlyMet[2] == otherId) + (recentlyMet[3] == otherId);
    // The spill first: it is seldom in use, so that test is easy to foresee,
    // where whether the id is among the recent four is not.
    return (spilled() && hasMetBeyondRecent(otherId)) || recent != 0;
  }
  void markMet(int32_t otherId) {
    if (recentCount < static_cast<int32_t>(recentlyMet.size())) {
      recentlyMet[recentCount++] = otherId;
      return;
    }
    moreMet.push_back(otherId);
  }

  bool isAttacking() const { return attackScore > shareScore && attackScore > hoardScore; }
  bool isSharing() const { return shareScore > attackScore && shareScore > hoardScore; }
  bool isHoarding() const { return hoardScore > attackScore && hoardScore > shareScore; }
  // The one place that reads the strategy off the scores; every caller decides
  // for itself what Undecided means to it.
  Strategy strategy() const {
    if (isAttacking()) return Strategy::Attack;
    if (isSharing()) return Strategy::Share;
    if (isHoarding()) return Strategy::Hoard;
    return Strategy::Undecided;
  }

  // When two or three scores share the top, raises one of them by 1 on a draw;
  // otherwise draws nothing and changes nothing.
  void breakTie(RandomSource& random) {
    // Undecided is exactly a tie at the top; most calls find none.
    if (strategy() == Strategy::Undecided) raiseOneTopScore(random);
  }

  // Looks `visionRange` squares along the four lines of sight and steps one
  // square towards the best one, or at random. Requires: alive, and its cell
  // in `grid` holds its id.
  void move(Grid& grid, int32_t visionRange, RandomSource& random);

  // Takes every food cell next to the hunter, `amount` food each, and empties it.
  void eat(Grid& grid, int32_t amount);

 private:
  void clearMetBelow(int32_t n);
  bool hasMetBeyondRecent(int32_t otherId) const;
  // Whether any id went past the four to moreMet. Only a full recentlyMet can
  // have spilled, and it is asked first, so that the usual answer needs no
  // look into moreMet.
  bool spilled() const {
    return recentCount == static_cast<int8_t>(recentlyMet.size()) && !moreMet.empty();
  }
  bool recentBelow(int32_t n) const {
    return recentlyMet[0] < n && recentlyMet[1] < n && recentlyMet[2] < n && recentlyMet[3] < n;
  }
  void raiseOneTopScore(RandomSource& random);

  int32_t power = 0;
  int32_t food = 0;
  int32_t attackScore = 0;
  int32_t shareScore = 0;
  int32_t hoardScore = 0;
  // Whom it met in a round. A hunter meets only the hunters on the four
  // squares next to it, so the ids it met are kept here, in the record, and
  // only a fifth or later goes to moreMet. Clearing them, as every round
  // does, costs a few writes however many hunters the run has.
  // A free place of recentlyMet holds NOBODY, which no id equals.
  static constexpr int32_t NOBODY = -1;
  std::array<int32_t, 4> recentlyMet{NOBODY, NOBODY, NOBODY, NOBODY};
  // At most four: a byte; and a square, whose sides are at most 255, in two
  // bytes, so that the record fills one cache line.
  int8_t recentCount = 0;
  bool alive = false;
  uint8_t x = 0;
  uint8_t y = 0;
  // The ids met past the four of recentlyMet, in the order met.
  std::vector<int32_t> moreMet;
};

}  // namespace hunters
