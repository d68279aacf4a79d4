#include "output/terminal_frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/run_parameters.h"

namespace hunters {

namespace {

// A 3 x 2 world: food, empty, an attacker (0); a hoarder (1) and a sharer (2)
// side by side, then an undecided hunter (3). Hunter 4 is dead and off the grid.
World smallWorld() {
  World world;
  world.grid = Grid(WorldShape{3, 2}, {CELL_FOOD, CELL_EMPTY, 0, 1, 2, 3});
  world.hunters.resize(5);
  const int32_t scores[5][3] = {{2, 0, 0}, {0, 1, 7}, {0, 4, 1}, {5, 5, 3}, {9, 0, 0}};
  for (size_t i = 0; i < world.hunters.size(); ++i) {
    world.hunters[i].setAttackScore(scores[i][0]);
    world.hunters[i].setShareScore(scores[i][1]);
    world.hunters[i].setHoardScore(scores[i][2]);
    world.hunters[i].setAlive(i != 4);
  }
  return world;
}

}  // namespace

TEST(TerminalFrame, FramesTheMapWithLinesOrAscii) {
  const World world = smallWorld();
  EXPECT_EQ(framedMap(world, {false, false}),
            (std::vector<std::string>{"+---+", "|+ A|", "|HSN|", "+---+"}));
  EXPECT_EQ(framedMap(world, {false, true}),
            (std::vector<std::string>{"┌───┐", "│+ A│", "│HSN│", "└───┘"}));
}

TEST(TerminalFrame, ColoursEachStrategyAndFoodSettingAColourOnlyWhereItChanges) {
  World world = smallWorld();
  const std::vector<std::string> lines = framedMap(world, {true, false});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "+---+") << "the frame itself stays plain";
  EXPECT_EQ(lines[1], "|\x1b[32m+ \x1b[0m\x1b[1;31mA\x1b[0m|");
  EXPECT_EQ(lines[2], "|\x1b[1;35mH\x1b[0m\x1b[1;34mS\x1b[0m\x1b[1mN\x1b[0m|");
  // Two hunters of one strategy side by side share one colour code.
  world.grid = Grid(world.shape(), {0, 0, CELL_EMPTY, CELL_FOOD, CELL_FOOD, CELL_EMPTY});
  EXPECT_EQ(framedMap(world, {true, false})[1], "|\x1b[1;31mAA \x1b[0m|");
  EXPECT_EQ(framedMap(world, {true, false})[2], "|\x1b[32m++ \x1b[0m|");
}

TEST(TerminalFrame, CountsTheLivingByStrategyWithUndecidedApart) {
  const LivingCounts living = countLiving(smallWorld());
  EXPECT_EQ(living.byStrategy, (std::array<int32_t, 4>{1, 1, 1, 1}));
  EXPECT_EQ(living.total(), 4) << "the dead attacker is not counted";
}

TEST(TerminalFrame, StatusLinesSayWhereTheRunStandsAndWhoIsAlive) {
  // 6 hunters, 3 food cells, 4 generations.
  const RunParameters parameters = answered({5, 4, 6, 3, 5, 10, 0, 0, 0, 0, 0, 3, 10, 4, 3, 0});
  EXPECT_EQ(emptyWorldStatus(parameters, 42),
            (StatusLines{"The empty world, before generation 1 of 4 | seed 42",
                         "6 hunters and 3 food cells are placed as each generation starts"}));
  RunParameters lone = parameters;
  lone.hunterCount = lone.foodCellCount = 1;
  EXPECT_EQ(emptyWorldStatus(lone, 42)[1],
            "1 hunter and 1 food cell are placed as each generation starts");

  const RoundStatus status{2, 4, 3, 10, {{12, 15, 8, 2}}, 4294967295u};
  EXPECT_EQ(roundStatus(status, {false, false}),
            (StatusLines{"Generation 2 of 4, round 3 of 10 | seed 4294967295",
                         "37 alive: A 12  S 15  H 8  N 2"}));
  // With colour, the letters take their map colours and act as the legend.
  EXPECT_EQ(roundStatus(status, {true, false})[1],
            "37 alive: \x1b[1;31mA\x1b[0m 12  \x1b[1;34mS\x1b[0m 15  \x1b[1;35mH\x1b[0m 8  "
            "\x1b[1mN\x1b[0m 2");
}

TEST(TerminalFrame, VisibleWidthSkipsEscapesAndCountsCharactersNotBytes) {
  struct Case {
    std::string text;
    int32_t width;
  };
  const Case cases[]{
      {"", 0},
      {"abc", 3},
      {"\x1b[1;31mA\x1b[0m", 1},
      {"┌──┐", 4},
      {"\x1b[K\x1b[?25l", 0},
      {"│\x1b[32m+\x1b[0m│", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(visibleWidth(c.text), c.width) << c.text;
}

TEST(TerminalFrame, SizeNeededHoldsTheFrameItsStatusLinesAndTheCursorLine) {
  // The largest world: 2 edges around its 75 columns; its 22 rows take 2
  // edges, 2 status lines and the cursor's line below them.
  const RunParameters largest = answered({75, 22, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0});
  EXPECT_EQ(sizeNeeded(largest).columns, 77);
  EXPECT_EQ(sizeNeeded(largest).rows, 27);
  // A 20 x 10 world fits 60 x 15, however long its status sentences.
  const RunParameters twentyByTen = answered({20, 10, 12, 30, 0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 5, 0});
  EXPECT_EQ(sizeNeeded(twentyByTen).columns, 22);
  EXPECT_EQ(sizeNeeded(twentyByTen).rows, 15);
  // The narrowest world still leaves the status lines room to say something.
  const RunParameters narrow = answered({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0});
  EXPECT_EQ(sizeNeeded(narrow).columns, NARROWEST_STATUS);
}

// Narrower than a line, a status takes a shorter form, and is cut only when
// even the shortest does not fit; colours are never left open.
TEST(TerminalFrame, StatusLinesShortenToTheTerminalsWidth) {
  RunParameters parameters = answered({20, 10, 12, 30, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2000000, 5, 0});
  const RoundStatus status{2000000, 2000000, 5, 5, {{12, 15, 8, 2}}, 4294967295u};
  struct Case {
    int32_t columns;
    StatusLines empty;
    StatusLines round;
  };
  const std::vector<Case> cases{
      {80,
       {"The empty world, before generation 1 of 2000000 | seed 4294967295",
        "12 hunters and 30 food cells are placed as each generation starts"},
       {"Generation 2000000 of 2000000, round 5 of 5 | seed 4294967295",
        "37 alive: A 12  S 15  H 8  N 2"}},
      {60,
       {"The empty world, before generation 1 of 2000000", "12 hunters and 30 food cells"},
       {"Generation 2000000 of 2000000, round 5 of 5", "37 alive: A 12  S 15  H 8  N 2"}},
      {23,
       {"The empty world", "12 hunters, 30 food"},
       {"G 2000000/2000000 R 5/5", "A 12 S 15 H 8 N 2"}},
      {12, {"The empty wo", "12 hunters, "}, {"G 2000000/20", "A 12 S 15 H "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    EXPECT_EQ(emptyWorldStatus(parameters, 4294967295u, c.columns), c.empty);
    EXPECT_EQ(roundStatus(status, {false, false}, c.columns), c.round);
    for (const std::string& line : roundStatus(status, {true, false}, c.columns)) {
      EXPECT_LE(visibleWidth(line), c.columns) << line;
      const size_t lastEscape = line.rfind('\x1b');
      EXPECT_TRUE(lastEscape == std::string::npos || line.compare(lastEscape, 4, "\x1b[0m") == 0)
          << line;
    }
  }
}

TEST(TerminalFrame, WrapsWordsAndCutsOnlyAWordLongerThanALine) {
  EXPECT_EQ(wrapWords("The map needs a terminal of 22 by 15; this one is 20 by 10.", 24),
            "The map needs a terminal\nof 22 by 15; this one is\n20 by 10.\n");
  EXPECT_EQ(wrapWords("a verylongword b", 5), "a\nveryl\nongwo\nrd b\n");
  EXPECT_EQ(wrapWords("fits on one line", 80), "fits on one line\n");
}

}  // namespace hunters
