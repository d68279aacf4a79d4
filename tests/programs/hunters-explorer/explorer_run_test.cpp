/*
 * Tests ExplorerRun, a run that is stepped round by round, against runSimulation watched by
 * observers. Its maps must match the console's, its census and round facts must match the run's
 * own, and going back to any round must show that round's map, squares and meetings again. This
 * must hold even when a tiny budget has thinned the checkpoints. Each case is sixteen answers and
 * a seed. The helpers collect what the native run produces (console maps, letter counts, closing
 * censuses, end-of-round worlds and meetings) so that it can be compared with what ExplorerRun
 * shows.
 */
#include "programs/hunters-explorer/explorer_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/simulation.h"
#include "output/console_map.h"
#include "support/run_parameters.h"

namespace hunters {

namespace {

// The what field names the case in traces; the answers are in the dialogue's order, as answered
// takes them.
struct Case {
  const char* what;
  std::array<int32_t, 16> answers;
  uint32_t seed;
};

// From a world of one square to the largest crowded one, through runs that die out.
const Case CASES[]{
    {"one square", {1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 3, 4, 0}, 1},
    {"small, dies out", {20, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0}, 9},
    {"offsets and ties", {12, 5, 40, 20, 3, 5, 1, 0, -3, 4, 2, 2, 4, 4, 6, 0}, 77},
    {"crowded", {75, 22, 1200, 300, 3, 10, 0, 0, 0, 0, 0, 10, 100, 2, 15, 0}, 5},
};

// What hunters draws on a redirected console for the run, map after map.
std::string consoleMaps(const RunParameters& parameters, uint32_t seed) {
  // A ConsoleMap with a delay of 0 writes every map into the string stream instead of a terminal.
  std::ostringstream out;
  Console console{out};
  ConsoleMap map(console, 0);
  runSimulation(parameters, seed, map);
  return out.str();
}

// Counts the letters in the index order of "ASHN", the order that living() is compared in; every
// other character is ignored.
std::array<int32_t, 4> lettersOf(const std::string& rows) {
  std::array<int32_t, 4> counts{};
  for (char symbol : rows) {
    const size_t at = std::string_view("ASHN").find(symbol);
    if (at != std::string_view::npos) ++counts[at];
  }
  return counts;
}

struct Closings final : RunObserver {
  // Records each closed generation's number and the sum of its three classes of survivors.
  void closingCensus(int32_t generation, const GenerationStats& stats) override {
    generations.push_back(generation);
    survivors.push_back(stats.attackingAlive + stats.sharingAlive + stats.hoardingAlive);
  }
  std::vector<int32_t> generations, survivors;
};

// A run that lives long: a thousand rounds, enough for the checkpoints to thin.
const Case LONG_RUN{"long", {20, 8, 30, 40, 5, 10, 1, 2, 0, 1, 0, 3, 20, 100, 10, 0}, 3};

// The console's maps of a run, one block of rows per map, the empty world first.
std::vector<std::string> consoleMapList(const RunParameters& parameters, uint32_t seed) {
  const std::string text = consoleMaps(parameters, seed);
  // Each row is width characters plus a newline: 20 x 8 gives 21 * 8 = 168 bytes a map. The
  // console's final lone newline is shorter than a map, so the loop drops it.
  const size_t mapLength =
      static_cast<size_t>((parameters.worldWidth + 1) * parameters.worldHeight);
  std::vector<std::string> maps;
  for (size_t at = 0; at + mapLength <= text.size(); at += mapLength) {
    maps.push_back(text.substr(at, mapLength));
  }
  return maps;
}

// What the native run holds at the end of each round: every hunter and the
// round's meetings, kept apart from the explorer's own records.
struct Moments final : RunObserver {
  // Cleared at each round's start, so each stored list holds only that round's meetings.
  void roundStarted(int32_t, int32_t) override { roundMeetings.clear(); }
  void encounter(const Encounter& encounter) override { roundMeetings.push_back(encounter); }
  void roundEnded(int32_t, int32_t, const World& world) override {
    // Copied because the world keeps changing after this round ends.
    worlds.push_back(copyOf(world));
    meetings.push_back(roundMeetings);
  }
  std::vector<Encounter> roundMeetings;
  std::vector<World> worlds;  // after round 1, 2, ...
  std::vector<std::vector<Encounter>> meetings;
};

}  // namespace

TEST(ExplorerRun, GoesBackToAnyRoundWithThatRoundsMapAndGoesOnAsBefore) {
  const RunParameters parameters = answered(LONG_RUN.answers);
  const std::vector<std::string> maps = consoleMapList(parameters, LONG_RUN.seed);
  // A budget of one byte keeps the fewest checkpoints: they must thin out.
  ExplorerRun run(parameters, LONG_RUN.seed, EXPLORER_GENERATION_LIMIT, 1);
  // The maps include the empty world, so the last position is the number of rounds.
  const int64_t last = static_cast<int64_t>(maps.size()) - 1;
  ASSERT_GT(last, 500) << "the run must live long enough to thin its checkpoints";
  // steps returns how many rounds it actually took, so this shows that the run ran to its end.
  EXPECT_EQ(run.steps(last), last);
  EXPECT_TRUE(run.over());
  // With almost no budget, at most 8 checkpoints remain and they lie more than 64 rounds apart.
  EXPECT_LE(run.checkpointCount(), 8u);
  EXPECT_GT(run.checkpointInterval(), 64);
  const size_t closed = run.censusCount();

  // Back and forth, onto checkpoints, just past them and between them.
  for (int64_t position : {int64_t{0}, last, int64_t{1}, last / 2, int64_t{64}, int64_t{63},
                           int64_t{65}, last - 1, int64_t{10}, int64_t{11}, last}) {
    // Positions 63, 64 and 65 land just before, on and just after a possible checkpoint.
    SCOPED_TRACE(position);
    ASSERT_TRUE(run.goTo(position));
    EXPECT_EQ(run.position(), position);
    EXPECT_EQ(run.rows(), maps[static_cast<size_t>(position)]);
    EXPECT_EQ(run.frontier(), last);
    const int64_t perGeneration = parameters.roundCount;
    // Only generations closed by this position are counted. With 10 rounds a generation, position
    // 65 gives 6.
    EXPECT_EQ(run.censusCount(), static_cast<size_t>(position / perGeneration));
  }
  // Nothing was found twice and the run still ends where it ended.
  EXPECT_TRUE(run.takeRoundFacts().size() == static_cast<size_t>(last));
  ASSERT_TRUE(run.goTo(3));
  EXPECT_TRUE(run.takeRoundFacts().empty());
  // Asking past the end fails and leaves the run at its last round, over.
  EXPECT_FALSE(run.goTo(last + 1));
  EXPECT_EQ((std::pair{run.position(), run.over()}), (std::pair{last, true}));
  // Going back and forth leaves as many closed generations as running through once.
  EXPECT_EQ(run.censusCount(), closed);
}

TEST(ExplorerRun, RoundFactsFoundAgainByReplayAreTheFactsOfTheRun) {
  for (const Case& c : {CASES[2], LONG_RUN}) {
    SCOPED_TRACE(c.what);
    ExplorerRun run(answered(c.answers), c.seed);
    // Steps far enough that the longer case passes checkpoints, then goes back 7 rounds so that
    // roundFactsSoFar must rebuild the facts by replay.
    run.steps(257);
    const std::vector<RoundFacts> taken = run.takeRoundFacts();
    run.goTo(run.position() - 7);
    const std::vector<RoundFacts> replayed = run.roundFactsSoFar();
    ASSERT_EQ(replayed.size() + 7, taken.size());
    for (size_t i = 0; i < replayed.size(); ++i) {
      for (const RoundMeasure& measure : roundMeasures()) {
        // Compared measure by measure, so every value a measure reads must come back the same.
        EXPECT_EQ(measure.value(replayed[i]), measure.value(taken[i])) << measure.name << " " << i;
      }
    }
  }
}

TEST(ExplorerRun, StopsAtItsGenerationLimitBeforeOpeningTheNext) {
  const RunParameters parameters = answered(LONG_RUN.answers);
  ExplorerRun run(parameters, LONG_RUN.seed, 3);
  // Even when asked for far more, it stops after 3 generations of 10 rounds: 30 steps.
  EXPECT_EQ(run.steps(1000000), 3 * parameters.roundCount);
  EXPECT_TRUE(run.atLimit());
  // Reaching the limit is not the run ending: over stays false and step refuses.
  EXPECT_FALSE(run.over());
  EXPECT_FALSE(run.step());
  EXPECT_EQ(run.censusCount(), 3u);
  EXPECT_EQ((std::pair{run.generation(), run.round()}), (std::pair{3, parameters.roundCount}));
  // Going back leaves the limit behind, and forward meets it again.
  ASSERT_TRUE(run.goTo(5));
  EXPECT_FALSE(run.atLimit());
  // Going forward to 1000 passes the limit, so goTo fails and stops at the limit.
  EXPECT_FALSE(run.goTo(1000));
  EXPECT_TRUE(run.atLimit());
}

TEST(ExplorerRun, ShowsEachSquareAndTheRoundsMeetingsAsTheModelHoldsThem) {
  for (const Case& c : {CASES[2], CASES[3]}) {
    SCOPED_TRACE(c.what);
    const RunParameters parameters = answered(c.answers);
    Moments moments;
    runSimulation(parameters, c.seed, moments);
    ExplorerRun run(parameters, c.seed);
    // Steps through every round the native run recorded.
    run.steps(static_cast<int64_t>(moments.worlds.size()));
    const int64_t count = static_cast<int64_t>(moments.worlds.size());
    // The position of round p shows the world after round p, which Moments stores at index p - 1.
    for (int64_t position : {count, int64_t{1}, count / 2 + 1, count - 1}) {
      SCOPED_TRACE(position);
      ASSERT_TRUE(run.goTo(position));
      const size_t at = static_cast<size_t>(position - 1);
      const Grid& grid = moments.worlds[at].grid;
      int32_t hunters = 0;
      for (int32_t y = 0; y < parameters.worldHeight; ++y) {
        for (int32_t x = 0; x < parameters.worldWidth; ++x) {
          // A grid cell holds CELL_EMPTY, CELL_FOOD or the index of the hunter standing there.
          const int32_t cell = grid[grid.shape().cellOf(x, y)];
          const SquareContents square = run.squareAt(x, y);
          if (cell == CELL_EMPTY) {
            EXPECT_EQ(square.kind, SquareContents::Kind::Empty);
          } else if (cell == CELL_FOOD) {
            EXPECT_EQ(square.kind, SquareContents::Kind::Food);
            EXPECT_EQ(square.food, parameters.foodValue);
          } else {
            ++hunters;
            ASSERT_EQ(square.kind, SquareContents::Kind::Hunter);
            ASSERT_EQ(square.hunter, cell);
            // The cell's value indexes the hunter array of the copied world.
            const Hunter& expected = moments.worlds[at].hunters[static_cast<size_t>(cell)];
            const Hunter& shown = run.hunter(square.hunter);
            EXPECT_EQ(shown.getFood(), expected.getFood());
            EXPECT_EQ(shown.getPower(), expected.getPower());
            EXPECT_EQ(StrategyScores::of(shown), StrategyScores::of(expected));
            EXPECT_EQ(shown.strategy(), expected.strategy());
            EXPECT_EQ((std::pair{shown.getX(), shown.getY()}), (std::pair{x, y}));
          }
        }
      }
      EXPECT_GT(hunters, 0);
      const std::vector<Encounter>& expectedMeetings = moments.meetings[at];
      ASSERT_EQ(run.meetings().size(), expectedMeetings.size());
      for (size_t m = 0; m < expectedMeetings.size(); ++m) {
        const Encounter& shown = run.meetings()[m];
        const Encounter& expected = expectedMeetings[m];
        // The chosen fields are packed into tuples so that one comparison checks them all.
        EXPECT_EQ(
            (std::tuple{shown.initiator.id, shown.partner.id, shown.outcome, shown.loot,
                        shown.initiator.foodAfter, shown.partner.scoresAfter}),
            (std::tuple{expected.initiator.id, expected.partner.id, expected.outcome, expected.loot,
                        expected.initiator.foodAfter, expected.partner.scoresAfter}));
      }
    }
  }
}

TEST(ExplorerRun, DrawsTheConsolesMapsAndCountsTheLivingRoundByRound) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.what);
    const RunParameters parameters = answered(c.answers);
    ExplorerRun run(parameters, c.seed);
    EXPECT_EQ(run.generation(), 0);
    EXPECT_EQ(run.round(), 0);
    // Before any step, the run shows the empty world at generation 0, round 0.
    std::string maps = run.rows();
    int32_t rounds = 0;
    while (run.step()) {
      ++rounds;
      const std::string rows = run.rows();
      maps += rows;
      EXPECT_EQ(run.living(), lettersOf(rows));
      const std::vector<RoundFacts> taken = run.takeRoundFacts();
      // Each step finishes exactly one round and so yields one set of facts.
      ASSERT_EQ(taken.size(), 1u);
      EXPECT_EQ(taken[0].generation, run.generation());
      EXPECT_EQ(taken[0].round, run.round());
      EXPECT_TRUE(std::equal(taken[0].alive.begin(), taken[0].alive.end(), run.living().begin()));
    }
    EXPECT_TRUE(run.over());
    EXPECT_FALSE(run.step());
    // The console ends with one newline after its last map.
    EXPECT_EQ(maps + "\n", consoleMaps(parameters, c.seed));
    EXPECT_GT(rounds, 0);
  }
}

TEST(ExplorerRun, KeepsTheCensusOfEveryClosedGenerationAsTheLabsTable) {
  const RunParameters parameters = answered(CASES[1].answers);
  Closings closings;
  runSimulation(parameters, CASES[1].seed, closings);

  ExplorerRun run(parameters, CASES[1].seed);
  // Half-way through the first generation nothing is closed yet.
  EXPECT_EQ(run.steps(parameters.roundCount / 2), parameters.roundCount / 2);
  EXPECT_EQ(run.censusCount(), 0u);
  // Before any generation closes, the table is only its header line.
  EXPECT_EQ(run.censusTable().find('\n'), run.censusTable().size() - 1);
  // Steps on until no round is left to take.
  while (run.steps(1000) > 0) {
  }
  std::vector<int32_t> generations, survivors;
  for (size_t i = 0; i < run.censusCount(); ++i) {
    const GenerationCensus& census = run.census(i);
    generations.push_back(census.generation);
    survivors.push_back(census.closing.attackingAlive + census.closing.sharingAlive +
                        census.closing.hoardingAlive);
  }
  EXPECT_EQ(generations, closings.generations);
  EXPECT_EQ(survivors, closings.survivors);

  const std::string table = run.censusTable();
  EXPECT_TRUE(table.starts_with("run,repetition,seed,width,height,hunters,"));
  // A row a generation, each with the run's columns: run 0, repetition 0, the seed, the answers.
  EXPECT_NE(table.find("\n0,0,9,20,8,30,10,2,3,2,1,0,1,0,3,5,6,10,1,"), std::string::npos);
  // One line for the header plus one for each closed generation.
  size_t lines = 0;
  for (char c : table) lines += c == '\n';
  EXPECT_EQ(lines, 1 + closings.generations.size());
  // All sixteen answers, each followed by a newline, in the dialogue's order.
  EXPECT_EQ(run.answers(), "20\n8\n30\n10\n2\n3\n2\n1\n0\n1\n0\n3\n5\n6\n10\n0\n");
}

TEST(ExplorerRun, NamesTheFirstValueOutOfItsBounds) {
  const struct {
    std::array<int32_t, 16> answers;
    const char* refusal;
  } cases[]{
      {{20, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0}, ""},
      {{76, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0}, "width must be 1 to 75"},
      {{20, 0, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0}, "height must be 1 to 22"},
      {{20, 8, 161, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0},
       "hunters must be 1 to 160 with this world"},
      {{20, 8, 150, 11, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0},
       "food_cells must be 0 to 10 with this world"},
      {{20, 8, 30, 10, -1, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0}, "food_value must be 0 or more"},
      {{20, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 0, 5, 6, 10, 0}, "vision must be 1 or more"},
      {{20, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 0, 0}, "rounds must be 1 or more"},
      // The first refused, in the dialogue's order, when there are several.
      {{20, 8, 30, 10, 2, -3, 2, 1, 0, 1, 0, 3, 5, 0, 0, 0}, "start_food must be 0 or more"},
  };
  // firstRefusal gives an empty string when every answer is in bounds. The hunter bound follows
  // from the world, 20 x 8 = 160 squares, and the food bound from what is left after 150 hunters:
  // 160 - 150 = 10.
  for (const auto& c : cases) EXPECT_EQ(firstRefusal(answered(c.answers)), c.refusal);
}

}  // namespace hunters
