#include "agents/encounters.h"

#include <array>
#include <bit>

#include "core/arithmetic.h"

namespace hunters {

namespace {

// How a party acts in a meeting: an Undecided hunter (only possible once a
// score has saturated) keeps its food, as the census counts it.
Strategy stanceOf(const Hunter& hunter) {
  const Strategy strategy = hunter.strategy();
  return strategy == Strategy::Undecided ? Strategy::Hoard : strategy;
}

// A party's record opens with its hunter's food and scores as they stand, in
// both the before and the after places. The meeting is worked out on the after
// places, and the hunter takes them once it is settled: its fields are read
// once and written once, not again after every step.
EncounterParty opening(const Hunter& hunter, int32_t id) {
  EncounterParty record;
  record.id = id;
  record.stance = stanceOf(hunter);
  record.power = hunter.getPower();
  record.foodBefore = hunter.getFood();
  record.foodAfter = record.foodBefore;
  record.scoresBefore = StrategyScores::of(hunter);
  record.scoresAfter = record.scoresBefore;
  return record;
}

void putBack(const EncounterParty& record, Hunter& hunter) {
  hunter.setFood(record.foodAfter);
  hunter.setAttackScore(record.scoresAfter.attack);
  hunter.setShareScore(record.scoresAfter.share);
  hunter.setHoardScore(record.scoresAfter.hoard);
}

// A party to the meeting: its record, on which the meeting is worked out, and
// the run's terms, which give the costs and offsets.
struct Party {
  EncounterParty& record;
  const EncounterTerms& terms;
};

void payAttackCost(const Party& party) {
  if (party.record.stance != Strategy::Attack) return;
  party.record.foodAfter = addSaturated(party.record.foodAfter, -int64_t{party.terms.attackCost});
}

// Costs, then power decides; an attacking winner takes half the loser's food.
void fight(const Party& initiator, const Party& partner, Encounter& encounter,
           RandomSource& random) {
  const bool initiatorAttacks = initiator.record.stance == Strategy::Attack;
  EncounterParty& aggressor = initiatorAttacks ? initiator.record : partner.record;
  EncounterParty& defender = initiatorAttacks ? partner.record : initiator.record;
  payAttackCost(initiator);
  payAttackCost(partner);

  bool aggressorWins = aggressor.power > defender.power;
  if (aggressor.power == defender.power) aggressorWins = random.draw() % 2 == 0;
  EncounterParty& winner = aggressorWins ? aggressor : defender;
  EncounterParty& loser = aggressorWins ? defender : aggressor;

  encounter.outcome = EncounterOutcome::Fight;
  encounter.winner = winner.id;
  if (winner.stance != Strategy::Attack) return;
  encounter.loot = loser.foodAfter / 2;
  winner.foodAfter = addSaturated(winner.foodAfter, encounter.loot);
  loser.foodAfter = addSaturated(loser.foodAfter, -int64_t{encounter.loot});
}

// Each gives up half its food to a pool that is split evenly; a draw places an odd unit.
void share(EncounterParty& i, EncounterParty& p, RandomSource& random) {
  const int32_t halfI = i.foodAfter / 2;
  const int32_t halfP = p.foodAfter / 2;
  const int64_t pool = int64_t{halfI} + halfP;
  i.foodAfter = addSaturated(i.foodAfter - halfI, pool / 2);
  p.foodAfter = addSaturated(p.foodAfter - halfP, pool / 2);
  if (pool % 2 == 1) {
    EncounterParty& lucky = random.draw() % 2 == 0 ? i : p;
    lucky.foodAfter = addSaturated(lucky.foodAfter, 1);
  }
}

// What the meeting has gained the party in food.
int64_t gainOf(const EncounterParty& record) {
  return int64_t{record.foodAfter} - record.foodBefore;
}

// An attacker's attackScore moves by its gain plus the attack offset. The one
// attacked scores as it acted: a hoarder's hoardScore moves by its gain plus the
// hoard offset, a sharer's shareScore stays; then its attackScore steps up one
// if the fight cost it nothing, down one otherwise.
void scoreFighter(const Party& party) {
  StrategyScores& scores = party.record.scoresAfter;
  const int64_t gain = gainOf(party.record);
  if (party.record.stance == Strategy::Attack) {
    scores.attack = addSaturated(scores.attack, gain + party.terms.attackOffset);
    return;
  }
  if (party.record.stance == Strategy::Hoard) {
    scores.hoard = addSaturated(scores.hoard, gain + party.terms.hoardOffset);
  }
  scores.attack = addSaturated(scores.attack, gain >= 0 ? 1 : -1);
}

// A sharer's shareScore moves by its gain plus the share offset.
void scoreSharer(const Party& party) {
  StrategyScores& scores = party.record.scoresAfter;
  scores.share = addSaturated(scores.share, gainOf(party.record) + party.terms.shareOffset);
}

}  // namespace

Encounter resolveEncounter(std::span<Hunter> hunters, int32_t initiator, int32_t partner,
                           const EncounterTerms& terms, RandomSource& random) {
  Hunter& i = hunters[initiator];
  Hunter& p = hunters[partner];
  // Built in place, in the caller's record.
  Encounter encounter{opening(i, initiator), opening(p, partner)};
  const Party a{encounter.initiator, terms};
  const Party b{encounter.partner, terms};

  const Strategy stanceA = a.record.stance;
  const Strategy stanceB = b.record.stance;
  if (stanceA == Strategy::Attack || stanceB == Strategy::Attack) {
    fight(a, b, encounter, random);
    scoreFighter(a);
    scoreFighter(b);
  } else if (stanceA == Strategy::Share && stanceB == Strategy::Share) {
    encounter.outcome = EncounterOutcome::Sharing;
    share(a.record, b.record, random);
    scoreSharer(a);
    scoreSharer(b);
  }
  putBack(a.record, i);
  putBack(b.record, p);

  i.markMet(partner);
  p.markMet(initiator);
  i.breakTie(random);
  p.breakTie(random);
  return encounter;
}

void findEncounters(std::span<const int32_t> grid, WorldShape shape, std::span<Hunter> hunters,
                    int32_t index, const EncounterTerms& terms, RandomSource& random,
                    EncounterListener& listener) {
  const Hunter& hunter = hunters[index];
  const std::array<int32_t, 4> around = cellsAround(hunter.getX(), hunter.getY(), shape);
  // Whom to meet is settled for all four sides before the first meeting: a
  // meeting marks its own pair only, so it cannot change the answer for
  // another side. Worked out without a branch per side, since who stands
  // where, and who has met whom, is anybody's guess.
  std::array<int32_t, 4> others{};
  uint32_t toMeet = 0;
  for (size_t side = 0; side < around.size(); ++side) {
    const int32_t other = grid[around[side]];
    const bool neighbour = (other >= 0) & (other != index);
    // Asked of the hunter itself where nobody stands: it never meets itself.
    const bool met = hunter.hasMet(neighbour ? other : index);
    others[side] = other;
    toMeet |= static_cast<uint32_t>(neighbour & !met) << side;
  }
  for (; toMeet != 0; toMeet &= toMeet - 1) {
    const int32_t other = others[static_cast<size_t>(std::countr_zero(toMeet))];
    listener.encounter(resolveEncounter(hunters, index, other, terms, random));
  }
}

}  // namespace hunters
