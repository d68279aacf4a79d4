// The native model's account of one moment of a run, for the explorer's
// browser tests to hold its inspector against: every living hunter and every
// meeting of the round that ends after ROUNDS rounds from the start.
//
//   explorer_hunter_states SEED ROUNDS V1 ... V15
//
// prints, one a line:
//   hunter ID X Y STRATEGY FOOD POWER ATTACK SHARE HOARD
//   meeting INITIATOR PARTNER OUTCOME
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "agents/encounters.h"
#include "agents/strategy.h"
#include "core/parameter_table.h"
#include "model/simulation.h"

namespace {

using namespace hunters;

class Moment final : public RunObserver {
 public:
  explicit Moment(int64_t rounds) : wanted_(rounds) {}

  void roundStarted(int32_t, int32_t) override {
    ++rounds_;
    meetings_.clear();
  }
  void encounter(const Encounter& encounter) override {
    if (rounds_ == wanted_) meetings_.push_back(encounter);
  }
  void roundEnded(int32_t, int32_t, const World& world) override {
    if (rounds_ != wanted_) return;
    for (size_t id = 0; id < world.hunters.size(); ++id) {
      const Hunter& hunter = world.hunters[id];
      if (!hunter.isAlive()) continue;
      std::cout << "hunter " << id << ' ' << hunter.getX() << ' ' << hunter.getY() << ' '
                << STRATEGIES[strategyIndex(hunter.strategy())].name << ' ' << hunter.getFood()
                << ' ' << hunter.getPower() << ' ' << hunter.getAttackScore() << ' '
                << hunter.getShareScore() << ' ' << hunter.getHoardScore() << '\n';
    }
    static const char* const OUTCOMES[]{"fight", "sharing", "nothing"};
    for (const Encounter& meeting : meetings_) {
      std::cout << "meeting " << meeting.initiator.id << ' ' << meeting.partner.id << ' '
                << OUTCOMES[static_cast<size_t>(meeting.outcome)] << '\n';
    }
  }

 private:
  int64_t wanted_;
  int64_t rounds_ = 0;
  std::vector<Encounter> meetings_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 + static_cast<int>(NAMED_PARAMETERS.size())) {
    std::cerr << "usage: explorer_hunter_states SEED ROUNDS V1 ... V15\n";
    return 2;
  }
  RunParameters parameters;
  for (size_t i = 0; i < NAMED_PARAMETERS.size(); ++i) {
    parameters.*NAMED_PARAMETERS[i].field = std::stoi(argv[3 + i]);
  }
  Moment moment(std::stoll(argv[2]));
  runSimulation(parameters, static_cast<uint32_t>(std::stoul(argv[1])), moment);
  return 0;
}
