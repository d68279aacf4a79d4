#include "agents/encounters.h"

#include "output/line.h"
#include "run/arithmetic.h"
#include "run/grid.h"
#include "run/random_source.h"

namespace {

// How a party acts in a meeting; an Undecided hunter (only possible once a
// score has saturated) keeps its food, as the census counts it.
Strategy stanceOf(const Hunter& hunter) {
  if (hunter.isAttacking()) return Strategy::Attack;
  if (hunter.isSharing()) return Strategy::Share;
  return Strategy::Hoard;
}

struct Party {
  Hunter& hunter;
  int32_t id;
  Strategy stance;
  int32_t foodBefore;
};

// "a/s/h", the three scores of a hunter as the narrative shows them.
Line& operator<<(Line& line, const Hunter& hunter) {
  return line << hunter.getAttackScore() << '/' << hunter.getShareScore() << '/'
              << hunter.getHoardScore();
}

void writeOpeningLine(const Party& a, const Party& b, std::ostream& log) {
  const Hunter& i = a.hunter;
  const Hunter& p = b.hunter;
  Line line;
  line << "hunter " << a.id << '(' << i.getFood();
  if (a.stance == Strategy::Attack) {
    line << " food, " << i.getPower() << " power) [" << i << "] attacks hunter " << b.id << '('
         << p.getFood() << " food, " << p.getPower() << " power) [" << p << ']';
  } else if (a.stance == Strategy::Share && b.stance == Strategy::Share) {
    line << " food)[ " << i << "] shares with hunter " << b.id << '(' << p.getFood() << " food)["
         << p << ']';
  } else if (a.stance == Strategy::Share && b.stance == Strategy::Attack) {
    line << " food)[" << i << "] tries to share, but hunter " << b.id << '(' << p.getFood()
         << " food)[" << p << "] attacks";
  } else if (a.stance == Strategy::Share) {
    line << " food)[" << i << "] tries to share, but hunter " << b.id << '(' << p.getFood()
         << " food) [" << p << "] hoards";
  } else if (b.stance == Strategy::Attack) {
    line << " food)[" << i << "] tries to hoard, but hunter " << b.id << '(' << p.getFood()
         << " food)[" << p << "] attacks";
  } else {
    line << " food) hoards.";
  }
  line.writeTo(log);
}

void payAttackCost(const Party& party) {
  if (party.stance != Strategy::Attack) return;
  party.hunter.setFood(
      addSaturated(party.hunter.getFood(), -int64_t{party.hunter.getAttackCost()}));
}

// Costs, then power decides; an attacking winner takes half the loser's food.
void fight(const Party& initiator, const Party& partner, std::ostream& log) {
  const Party& aggressor = initiator.stance == Strategy::Attack ? initiator : partner;
  const Party& defender = &aggressor == &initiator ? partner : initiator;
  payAttackCost(initiator);
  payAttackCost(partner);

  const int32_t aggressorPower = aggressor.hunter.getPower();
  const int32_t defenderPower = defender.hunter.getPower();
  bool aggressorWins = aggressorPower > defenderPower;
  if (aggressorPower == defenderPower) aggressorWins = drawRandom() % 2 == 0;
  const Party& winner = aggressorWins ? aggressor : defender;
  const Party& loser = aggressorWins ? defender : aggressor;

  Line line;
  if (winner.stance == Strategy::Attack) {
    const int32_t loot = loser.hunter.getFood() / 2;
    winner.hunter.setFood(addSaturated(winner.hunter.getFood(), loot));
    loser.hunter.setFood(addSaturated(loser.hunter.getFood(), -int64_t{loot}));
    line << "hunter " << winner.id << " wins and steals " << loot << " food";
  } else {
    line << "hunter " << winner.id << " wins, but not attacking so steals no food";
  }
  line.writeTo(log);
}

// Each gives up half its food to a pool that is split evenly; a draw places an odd unit.
void share(const Party& initiator, const Party& partner) {
  Hunter& i = initiator.hunter;
  Hunter& p = partner.hunter;
  const int32_t halfI = i.getFood() / 2;
  const int32_t halfP = p.getFood() / 2;
  const int64_t pool = int64_t{halfI} + halfP;
  i.setFood(addSaturated(i.getFood() - halfI, pool / 2));
  p.setFood(addSaturated(p.getFood() - halfP, pool / 2));
  if (pool % 2 == 1) {
    Hunter& lucky = drawRandom() % 2 == 0 ? i : p;
    lucky.setFood(addSaturated(lucky.getFood(), 1));
  }
}

// attackScore up one after a meeting that cost nothing, down one after a loss.
void signStep(Hunter& hunter, int64_t gain) {
  hunter.setAttackScore(addSaturated(hunter.getAttackScore(), gain >= 0 ? 1 : -1));
}

void moveScores(const Party& party, const Party& other) {
  Hunter& h = party.hunter;
  const int64_t gain = int64_t{h.getFood()} - party.foodBefore;
  if (party.stance == Strategy::Attack) {
    h.setAttackScore(addSaturated(h.getAttackScore(), gain + h.getAttackOffset()));
  } else if (other.stance == Strategy::Attack) {
    if (party.stance == Strategy::Hoard) {
      h.setHoardScore(addSaturated(h.getHoardScore(), gain + h.getHoardOffset()));
    }
    signStep(h, gain);
  } else if (party.stance == Strategy::Share && other.stance == Strategy::Share) {
    h.setShareScore(addSaturated(h.getShareScore(), gain + h.getShareOffset()));
  }
}

void writeClosingLine(const Party& a, const Party& b, std::ostream& log) {
  (Line() << "hunter " << a.id << " now has " << a.hunter.getFood() << " food and [" << a.hunter
          << "], and hunter " << b.id << " now has " << b.hunter.getFood() << " food and ["
          << b.hunter << "].")
      .writeTo(log);
}

}  // namespace

void resolveEncounter(std::span<Hunter> hunters, int32_t initiator, int32_t partner,
                      std::ostream& logStream) {
  Hunter& i = hunters[initiator];
  Hunter& p = hunters[partner];
  const Party a{i, initiator, stanceOf(i), i.getFood()};
  const Party b{p, partner, stanceOf(p), p.getFood()};

  writeOpeningLine(a, b, logStream);
  if (a.stance == Strategy::Attack || b.stance == Strategy::Attack) {
    fight(a, b, logStream);
  } else if (a.stance == Strategy::Share && b.stance == Strategy::Share) {
    share(a, b);
  }
  moveScores(a, b);
  moveScores(b, a);
  writeClosingLine(a, b, logStream);

  i.markMet(partner);
  p.markMet(initiator);
  i.breakTie();
  p.breakTie();
}

void findEncounters(std::span<const int32_t> grid, int32_t worldHeight, int32_t worldWidth,
                    std::span<Hunter> hunters, int32_t index, std::ostream& logStream) {
  const Hunter& hunter = hunters[index];
  for (const int32_t cell : neighboursOf(hunter.getX(), hunter.getY(), worldWidth, worldHeight)) {
    const int32_t other = grid[cell];
    if (other >= 0 && !hunter.hasMet(other)) resolveEncounter(hunters, index, other, logStream);
  }
}
