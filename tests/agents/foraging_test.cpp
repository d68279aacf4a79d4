/*
 * Tests how a hunter eats. Hunter::eat takes food from the four orthogonal cells next to it, adds
 * the food value once for each such cell to its food, stops at the int32 top, and empties those
 * cells. Each case draws a grid as text rows, places the hunters, sets the starting food, calls
 * eat once, then compares the food and the redrawn rows. The second test shows that eating changes
 * the shared grid at once, so the order of calls decides who gets a shared cell.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "agents/hunter.h"
#include "core/grid.h"
#include "core/random_source.h"
#include "support/agents.h"

namespace hunters {

using agents_test::TextWorld;

namespace {

// Saturation cases use MAX: four cells of value MAX added to 1 must stop at MAX and not wrap.
constexpr int32_t MAX = std::numeric_limits<int32_t>::max();

}  // namespace

// Hunter 0 eats once; the other hunters drawn only fill squares.
TEST(Foraging, TakesTheFoodOnTheFourSidesAndEmptiesThoseCells) {
  struct Case {
    std::string name;
    std::vector<std::string> before;
    int32_t foodValue;
    int32_t foodBefore;
    // This is foodBefore plus foodValue for each orthogonal food cell, capped at MAX; for example
    // 10 + 3 * 4 = 22, or -5 + 3 * 2 = 1 in the corner case.
    int32_t foodAfter;
    // These are the rows after eating: each eaten cell turns to '.', and diagonal food and food
    // past an edge stay.
    std::vector<std::string> after;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"food on all four sides",
       {".+.",
        "+0+",
        ".+."},
       3, 10, 22,
       {"...",
        ".0.",
        "..."}},
      {"food on three sides, a hunter on the fourth",
       {".1.",
        "+0+",
        ".+."},
       3, 10, 19,
       {".1.",
        ".0.",
        "..."}},
      {"food on the diagonals only",
       {"+.+",
        ".0.",
        "+.+"},
       3, 10, 10,
       {"+.+",
        ".0.",
        "+.+"}},
      {"a food value of 0 still empties the cells",
       {".+.",
        "+0+",
        ".+."},
       0, 10, 10,
       {"...",
        ".0.",
        "..."}},
      {"the corner (0, 0) takes right and down only",
       {"0+",
        "++"},
       3, -5, 1,
       {"0.",
        ".+"}},
      // Past the right edge of a row lies the start of the next row in the cells.
      {"the right edge does not wrap into the next row",
       {".0",
        "+."},
       3, 10, 10,
       {".0",
        "+."}},
      {"the left edge does not wrap into the previous row",
       {".+",
        "0."},
       3, 10, 10,
       {".+",
        "0."}},
      {"a world one square wide takes up and down",
       {"+",
        "0",
        "+"},
       3, 10, 16,
       {".",
        "0",
        "."}},
      {"a 1 by 1 world", {"0"}, 3, 10, 10, {"0"}},
      {"food saturates at the int32 top",
       {".+.",
        "+0+",
        ".+."},
       MAX, 1, MAX,
       {"...",
        ".0.",
        "..."}},
      {"food just below the top",
       {"...",
        ".0+",
        "..."},
       5, MAX - 1, MAX,
       {"...",
        ".0.",
        "..."}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextWorld world(c.before);
    // The vector holds two hunters so that any digit 0 or 1 in the rows can be placed; only hunter
    // 0 eats.
    std::vector<Hunter> hunters(2);
    world.place(hunters);
    hunters[0].setFood(c.foodBefore);

    // eat writes into world.grid directly, so rows() afterwards shows which cells were emptied.
    hunters[0].eat(world.grid, c.foodValue);

    EXPECT_EQ(hunters[0].getFood(), c.foodAfter);
    EXPECT_EQ(world.rows(), c.after);
  }
}

TEST(Foraging, TwoHuntersNextToOneFoodCellTheFirstToEatTakesIt) {
  TextWorld world({"0+1"});
  std::vector<Hunter> hunters(2);
  world.place(hunters);
  hunters[0].setFood(10);
  hunters[1].setFood(10);

  for (Hunter& hunter : hunters) {
    // Hunter 0 eats first and empties the shared cell, so hunter 1 finds nothing: 10 + 4 = 14
    // against 10.
    hunter.eat(world.grid, 4);
  }

  EXPECT_EQ(hunters[0].getFood(), 14);
  EXPECT_EQ(hunters[1].getFood(), 10);
  EXPECT_EQ(world.rows(), std::vector<std::string>{"0.1"});
}

}  // namespace hunters
