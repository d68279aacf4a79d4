// A new output is one more observer: this one writes down the steps of tiny
// runs, which shows the order in which the driver reports them.

#include "model/run_observer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/simulation.h"
#include "support/run_parameters.h"

namespace hunters {

namespace {

// Turns each callback of a run into one line of text, so a whole run can be compared with an
// expected list of steps.
class EventRecorder final : public RunObserver {
 public:
  std::vector<std::string> events;

  void runStarted(const RunParameters&, uint32_t seed, const World& world) override {
    // The grid is looked at when the run starts: 'empty' in the expected lists shows the world is
    // made before anyone is placed.
    const bool empty = std::all_of(world.grid.begin(), world.grid.end(),
                                   [](int32_t cell) { return cell == CELL_EMPTY; });
    add("run " + std::to_string(seed) + (empty ? " empty" : " not empty"));
  }
  void generationStarted(int32_t g) override { add("generation " + std::to_string(g)); }
  void generationSetUp(int32_t, SetUpStage stage, const World&) override {
    // Indexed by the SetUpStage's integer value, so this order must match the enum's.
    const char* names[] = {"grid cleared", "hunters placed", "food placed"};
    add(names[static_cast<int>(stage)]);
  }
  void openingCensus(int32_t, const GenerationStats&) override { add("opening census"); }
  void roundStarted(int32_t g, int32_t r) override { add(round("round", g, r)); }
  void encounter(const Encounter& e) override {
    add("meeting " + std::to_string(e.initiator.id) + "-" + std::to_string(e.partner.id));
  }
  void roundEnded(int32_t g, int32_t r, const World&) override { add(round("end of round", g, r)); }
  void closingCensus(int32_t, const GenerationStats& stats) override {
    add("closing census, " + std::to_string(stats.survivors()) + " alive");
  }
  // Reported even when nobody is born, as '0 births'.
  void reproduced(int32_t, std::span<const Birth> births) override {
    add(std::to_string(births.size()) + " births");
  }
  void generationEnded(int32_t g) override { add("end of generation " + std::to_string(g)); }
  void runEnded(const RunEnd& end) override {
    add("end of run after " + std::to_string(end.generationsRun) +
        (end.extinct ? ", extinct" : ", survived"));
  }

 private:
  void add(std::string event) { events.push_back(std::move(event)); }
  // Formats a round as generation.round, so 1.2 is round 2 of generation 1.
  static std::string round(const char* what, int32_t g, int32_t r) {
    return std::string(what) + " " + std::to_string(g) + "." + std::to_string(r);
  }
};

}  // namespace

// Each generation reports three set-up stages, the opening census, each round with its meetings
// between start and end, the closing census, the births and the end of the generation; the run's
// end comes last. After an extinction no births are reported and no further generation starts.
TEST(RunObserver, HearsEveryStepOfARunInOrder) {
  struct Case {
    const char* name;
    RunParameters parameters;
    std::vector<std::string> events;
  };
  const Case cases[]{
      // Two hunters fill a 2 x 1 world, cannot move, and meet every round;
      // with no food to lose or to eat, nobody dies.
      {"two neighbours",
       answered({2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 2, 2, 0}),
       {"run 9 empty",
        "generation 1",
        "grid cleared",
        "hunters placed",
        "food placed",
        "opening census",
        "round 1.1",
        "meeting 0-1",
        "end of round 1.1",
        "round 1.2",
        "meeting 0-1",
        "end of round 1.2",
        "closing census, 2 alive",
        "0 births",
        "end of generation 1",
        "generation 2",
        "grid cleared",
        "hunters placed",
        "food placed",
        "opening census",
        "round 2.1",
        "meeting 0-1",
        "end of round 2.1",
        "round 2.2",
        "meeting 0-1",
        "end of round 2.2",
        "closing census, 2 alive",
        "0 births",
        "end of generation 2",
        "end of run after 2, survived"}},
      // A lone hunter with no food starves in its first round; the second
      // round still runs, and nothing is born or set up again.
      {"a lone hunter starves",
       answered({1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 5, 3, 2, 0}),
       {"run 9 empty", "generation 1", "grid cleared", "hunters placed", "food placed",
        "opening census", "round 1.1", "end of round 1.1", "round 1.2", "end of round 1.2",
        "closing census, 0 alive", "end of generation 1", "end of run after 1, extinct"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventRecorder recorder;
    const RunEnd end = runSimulation(c.parameters, 9, recorder);
    EXPECT_EQ(recorder.events, c.events);
    // The run's returned end must agree with the last event the observer heard.
    EXPECT_EQ(end.extinct, recorder.events.back().ends_with("extinct"));
  }
}

// RunObservers passes each event to its observers in order: those given at construction first,
// then each added one in turn.
TEST(RunObserver, ObserversHearEachEventInTheOrderTheyWereAdded) {
  EventRecorder first, second;
  std::vector<std::string> order;
  // Overrides only roundEnded, so it records nothing else.
  struct Tagger final : RunObserver {
    std::vector<std::string>& order;
    std::string tag;
    Tagger(std::vector<std::string>& o, std::string t) : order(o), tag(std::move(t)) {}
    void roundEnded(int32_t, int32_t, const World&) override { order.push_back(tag); }
  };
  Tagger a(order, "a"), b(order, "b");
  RunObservers observers{&first, &a};
  observers.add(b);
  observers.add(second);
  runSimulation(answered({2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 1, 2, 0}), 9, observers);
  // Two round ends, each heard by a before b.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "b"}));
  // The recorders at both ends of the list hear the same sequence.
  EXPECT_EQ(first.events, second.events);
  EXPECT_FALSE(first.events.empty());
}

}  // namespace hunters
