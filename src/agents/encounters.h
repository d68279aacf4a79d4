#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "agents/hunter.h"
#include "core/grid.h"
#include "core/random_source.h"

namespace hunters {

// A hunter's three strategy scores at one moment.
struct StrategyScores {
  int32_t attack = 0;
  int32_t share = 0;
  int32_t hoard = 0;

  static StrategyScores of(const Hunter& hunter) {
    return {hunter.getAttackScore(), hunter.getShareScore(), hunter.getHoardScore()};
  }
  bool operator==(const StrategyScores&) const = default;
};

// One side of a meeting. Its stance is how it acted: an Undecided hunter acts
// as a hoarder, so the stance is never Undecided.
struct EncounterParty {
  int32_t id = 0;
  Strategy stance = Strategy::Hoard;
  int32_t power = 0;
  int32_t foodBefore = 0;
  int32_t foodAfter = 0;
  StrategyScores scoresBefore;
  // After the meeting moved them, before either tie was broken.
  StrategyScores scoresAfter;
};

enum class EncounterOutcome {
  Fight,    // one side attacked: power decided
  Sharing,  // both shared: each gave half its food to a pool split evenly
  Nothing,  // nobody attacked and not both shared: no food moved
};
inline constexpr size_t ENCOUNTER_OUTCOME_COUNT =
    static_cast<size_t>(EncounterOutcome::Nothing) + 1;

// What happened in one meeting, as it happened; writers decide how it reads.
struct Encounter {
  EncounterParty initiator;
  EncounterParty partner;
  EncounterOutcome outcome = EncounterOutcome::Nothing;
  // For a fight: the winner's id, and the food an attacking winner took
  // (0 when the winner was not attacking and took nothing).
  int32_t winner = -1;
  int32_t loot = 0;

  const EncounterParty& winnerParty() const { return winner == initiator.id ? initiator : partner; }
};

// What a meeting costs and brings: set by the run, the same for every hunter.
struct EncounterTerms {
  // The food an attacker pays.
  int32_t attackCost = 0;
  // What acting so adds to that strategy's score, beside the food it gained.
  int32_t attackOffset = 0;
  int32_t shareOffset = 0;
  int32_t hoardOffset = 0;
};

// Hears of every meeting as soon as it is settled.
class EncounterListener {
 public:
  virtual ~EncounterListener() = default;
  virtual void encounter(const Encounter& encounter) = 0;
};

// Meets every hunter next to hunter `index` (left, right, up, down) that it has
// not met in this round, telling `listener` of each meeting.
// Requires: `index` alive and on its cell.
void findEncounters(std::span<const int32_t> grid, WorldShape shape, std::span<Hunter> hunters,
                    int32_t index, const EncounterTerms& terms, RandomSource& random,
                    EncounterListener& listener);

// Settles one meeting by the two stances: a fight, a sharing or nothing; moves
// the scores, marks the pair as met and breaks both ties. Returns what happened.
Encounter resolveEncounter(std::span<Hunter> hunters, int32_t initiator, int32_t partner,
                           const EncounterTerms& terms, RandomSource& random);

}  // namespace hunters
