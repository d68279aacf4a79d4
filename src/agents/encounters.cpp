#include "agents/encounters.h"

#include <array>

#include "run/arithmetic.h"

namespace {

// How a party acts in a meeting: an Undecided hunter (only possible once a
// score has saturated) keeps its food, as the census counts it.
Strategy stanceOf(const Hunter& hunter) {
  const Strategy strategy = hunter.strategy();
  return strategy == Strategy::Undecided ? Strategy::Hoard : strategy;
}

struct Party {
  Hunter& hunter;
  EncounterParty& record;
};

void payAttackCost(const Party& party) {
  if (party.record.stance != Strategy::Attack) return;
  party.hunter.setFood(
      addSaturated(party.hunter.getFood(), -int64_t{party.hunter.getAttackCost()}));
}

// Costs, then power decides; an attacking winner takes half the loser's food.
void fight(const Party& initiator, const Party& partner, Encounter& encounter,
           RandomSource& random) {
  const Party& aggressor = initiator.record.stance == Strategy::Attack ? initiator : partner;
  const Party& defender = &aggressor == &initiator ? partner : initiator;
  payAttackCost(initiator);
  payAttackCost(partner);

  const int32_t aggressorPower = aggressor.hunter.getPower();
  const int32_t defenderPower = defender.hunter.getPower();
  bool aggressorWins = aggressorPower > defenderPower;
  if (aggressorPower == defenderPower) aggressorWins = random.draw() % 2 == 0;
  const Party& winner = aggressorWins ? aggressor : defender;
  const Party& loser = aggressorWins ? defender : aggressor;

  encounter.outcome = EncounterOutcome::Fight;
  encounter.winner = winner.record.id;
  if (winner.record.stance != Strategy::Attack) return;
  const int32_t loot = loser.hunter.getFood() / 2;
  winner.hunter.setFood(addSaturated(winner.hunter.getFood(), loot));
  loser.hunter.setFood(addSaturated(loser.hunter.getFood(), -int64_t{loot}));
  encounter.loot = loot;
}

// Each gives up half its food to a pool that is split evenly; a draw places an odd unit.
void share(Hunter& i, Hunter& p, RandomSource& random) {
  const int32_t halfI = i.getFood() / 2;
  const int32_t halfP = p.getFood() / 2;
  const int64_t pool = int64_t{halfI} + halfP;
  i.setFood(addSaturated(i.getFood() - halfI, pool / 2));
  p.setFood(addSaturated(p.getFood() - halfP, pool / 2));
  if (pool % 2 == 1) {
    Hunter& lucky = random.draw() % 2 == 0 ? i : p;
    lucky.setFood(addSaturated(lucky.getFood(), 1));
  }
}

// attackScore up one after a meeting that cost nothing, down one after a loss.
void signStep(Hunter& hunter, int64_t gain) {
  hunter.setAttackScore(addSaturated(hunter.getAttackScore(), gain >= 0 ? 1 : -1));
}

void moveScores(const Party& party, Strategy otherStance) {
  Hunter& h = party.hunter;
  const Strategy stance = party.record.stance;
  const int64_t gain = int64_t{h.getFood()} - party.record.foodBefore;
  if (stance == Strategy::Attack) {
    h.setAttackScore(addSaturated(h.getAttackScore(), gain + h.getAttackOffset()));
  } else if (otherStance == Strategy::Attack) {
    if (stance == Strategy::Hoard) {
      h.setHoardScore(addSaturated(h.getHoardScore(), gain + h.getHoardOffset()));
    }
    signStep(h, gain);
  } else if (stance == Strategy::Share && otherStance == Strategy::Share) {
    h.setShareScore(addSaturated(h.getShareScore(), gain + h.getShareOffset()));
  }
}

EncounterParty partyBefore(const Hunter& hunter, int32_t id) {
  EncounterParty party;
  party.id = id;
  party.stance = stanceOf(hunter);
  party.power = hunter.getPower();
  party.foodBefore = hunter.getFood();
  party.scoresBefore = StrategyScores::of(hunter);
  return party;
}

void recordAfter(const Hunter& hunter, EncounterParty& party) {
  party.foodAfter = hunter.getFood();
  party.scoresAfter = StrategyScores::of(hunter);
}

// The cells next to (x, y), left, right, up, down. A side past the edge of the
// world gives the hunter's own cell instead, where it meets nobody: four cells
// always, picked without a branch.
std::array<int32_t, 4> cellsAround(int32_t x, int32_t y, WorldShape shape) {
  const int32_t here = shape.cellOf(x, y);
  return {x > 0 ? here - 1 : here, x < shape.width - 1 ? here + 1 : here,
          y > 0 ? here - shape.width : here, y < shape.height - 1 ? here + shape.width : here};
}

}  // namespace

Encounter resolveEncounter(std::span<Hunter> hunters, int32_t initiator, int32_t partner,
                           RandomSource& random) {
  Hunter& i = hunters[initiator];
  Hunter& p = hunters[partner];
  Encounter encounter;
  encounter.initiator = partyBefore(i, initiator);
  encounter.partner = partyBefore(p, partner);
  const Party a{i, encounter.initiator};
  const Party b{p, encounter.partner};
  const Strategy stanceA = a.record.stance;
  const Strategy stanceB = b.record.stance;

  if (stanceA == Strategy::Attack || stanceB == Strategy::Attack) {
    fight(a, b, encounter, random);
  } else if (stanceA == Strategy::Share && stanceB == Strategy::Share) {
    encounter.outcome = EncounterOutcome::Sharing;
    share(i, p, random);
  }
  moveScores(a, stanceB);
  moveScores(b, stanceA);
  recordAfter(i, encounter.initiator);
  recordAfter(p, encounter.partner);

  i.markMet(partner);
  p.markMet(initiator);
  i.breakTie(random);
  p.breakTie(random);
  return encounter;
}

void findEncounters(std::span<const int32_t> grid, WorldShape shape, std::span<Hunter> hunters,
                    int32_t index, RandomSource& random, EncounterListener& listener) {
  const Hunter& hunter = hunters[index];
  for (const int32_t cell : cellsAround(hunter.getX(), hunter.getY(), shape)) {
    const int32_t other = grid[cell];
    if (other >= 0 && other != index && !hunter.hasMet(other)) {
      listener.encounter(resolveEncounter(hunters, index, other, random));
    }
  }
}
