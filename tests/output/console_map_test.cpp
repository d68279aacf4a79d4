/*
 * displayMap draws the grid through a Console into a string stream, and the tests check the text
 * character by character. Food is "+", empty is a space, and a hunter's index is shown as the
 * letter of its strategy, one line per row. Hunters are built with chosen attack, share and hoard
 * scores so that each letter can be produced.
 */
#include "output/console_map.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "core/grid.h"

namespace hunters {

namespace {

// The three scores are attack, share and hoard, in that order.
std::vector<Hunter> huntersWithScores(const std::vector<std::array<int32_t, 3>>& scores) {
  std::vector<Hunter> hunters(scores.size());
  for (size_t i = 0; i < scores.size(); ++i) {
    hunters[i].setAttackScore(scores[i][0]);
    hunters[i].setShareScore(scores[i][1]);
    hunters[i].setHoardScore(scores[i][2]);
  }
  return hunters;
}

std::string draw(const std::vector<int32_t>& grid, int32_t height, int32_t width,
                 const std::vector<Hunter>& hunters) {
  std::ostringstream out;
  Console console{out};
  // WorldShape takes width first, while draw takes height first.
  displayMap(grid, WorldShape{width, height}, hunters, console);
  return out.str();
}

}  // namespace

TEST(ConsoleMap, DrawsEachSquareByItsContents) {
  // Hunter 0 attacks, 1 hoards, 2 shares, 3 is undecided (5, 5, 3).
  const std::vector<Hunter> hunters =
      huntersWithScores({{2, 0, 0}, {0, 1, 7}, {0, 1, 0}, {5, 5, 3}});
  struct Case {
    const char* name;
    std::vector<int32_t> grid;
    int32_t height, width;
    std::string expected;
  };
  // Grids are row-major. In the 3 x 2 case the cells {food, empty, 0} form the first row "+ A",
  // and {empty, 1, food} form " H+".
  const Case cases[]{
      {"3 x 2 world", {CELL_FOOD, CELL_EMPTY, 0, CELL_EMPTY, 1, CELL_FOOD}, 2, 3, "+ A\n H+\n"},
      {"one column", {2, CELL_EMPTY, 3}, 3, 1, "S\n \nN\n"},
      {"one row", {3, CELL_FOOD, CELL_EMPTY, 0}, 1, 4, "N+ A\n"},
      {"empty world", std::vector<int32_t>(6, CELL_EMPTY), 2, 3, "   \n   \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(draw(c.grid, c.height, c.width, hunters), c.expected);
  }
}

TEST(ConsoleMap, WritesNoEscapeCodes) {
  const std::vector<Hunter> none;
  // No hunters are needed because the grid holds only food.
  EXPECT_EQ(draw(std::vector<int32_t>(2, CELL_FOOD), 1, 2, none), "++\n");
}

}  // namespace hunters
