#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/hunter.h"
#include "core/grid.h"
#include "core/random_source.h"
#include "support/agents.h"

namespace hunters {

using agents_test::drawsTaken;
using agents_test::Scores;
using agents_test::seedWhoseDrawsGive;
using agents_test::setScores;
using agents_test::TextWorld;

namespace {

constexpr Scores ATTACK{1, 0, 0};
constexpr Scores SHARE{0, 1, 0};
constexpr Scores HOARD{0, 0, 1};
constexpr Scores UNDECIDED{1, 1, 0};

// Direction codes as the random fallback draws them (r % 5).
constexpr int32_t LEFT = 0;
constexpr int32_t UP = 1;
constexpr int32_t RIGHT = 2;
constexpr int32_t DOWN = 3;
constexpr int32_t STAY = 4;

}  // namespace

// Each case moves one hunter once. `draws` are the direction codes that the
// random source must yield (a seed is found for them); exactly that many draws
// may be taken, none when the list is empty.
TEST(Movement, StepsTowardsTheStrictlyBestLineOrFallsBackToRandomDirections) {
  struct Case {
    std::string name;
    std::vector<std::string> before;
    int32_t mover;
    int32_t visionRange;
    Scores scores;
    std::vector<int32_t> draws;
    std::vector<std::string> after;
  };
  // clang-format off
  const std::vector<Case> cases = {
      // A range of r shows r - 1 squares per line: food two squares away needs 3.
      {"vision 1 sees nothing",
       {".....",
        ".0.+.",
        "....."},
       0, 1, ATTACK, {UP},
       {".0...",
        "...+.",
        "....."}},
      {"vision 2 sees only the adjacent squares",
       {".....",
        ".0.+.",
        "....."},
       0, 2, ATTACK, {DOWN},
       {".....",
        "...+.",
        ".0..."}},
      {"vision 3 sees two squares",
       {".....",
        ".0.+.",
        "....."},
       0, 3, ATTACK, {},
       {".....",
        "..0+.",
        "....."}},
      {"left 5 and right 5 tie: random",
       {".....",
        "+.0.+",
        "....."},
       0, 3, ATTACK, {DOWN},
       {".....",
        "+...+",
        "..0.."}},
      {"a tie may draw stay",
       {".....",
        "+.0.+",
        "....."},
       0, 3, ATTACK, {STAY},
       {".....",
        "+.0.+",
        "....."}},
      // Right sums 10 but the adjacent food blocks it, even when drawn again.
      {"food next to the best line blocks the step",
       {".....",
        ".0++.",
        "....."},
       0, 4, ATTACK, {RIGHT, LEFT},
       {".....",
        "0.++.",
        "....."}},
      {"boxed in by the edges, food and a hunter: stays after a 4",
       {"0+",
        "12"},
       0, 3, ATTACK, {DOWN, RIGHT, LEFT, UP, RIGHT, STAY},
       {"0+",
        "12"}},
      {"a 1 by 1 world", {"0"}, 0, 5, HOARD, {UP, DOWN, LEFT, RIGHT, STAY}, {"0"}},
      {"row 0 never steps up",
       {".0.",
        "..."},
       0, 1, ATTACK, {UP, DOWN},
       {"...",
        ".0."}},
      {"the bottom row never steps down",
       {"...",
        ".0."},
       0, 1, ATTACK, {DOWN, UP},
       {".0.",
        "..."}},
      {"column 0 never steps left",
       {"...",
        "0..",
        "..."},
       0, 1, ATTACK, {LEFT, RIGHT},
       {"...",
        ".0.",
        "..."}},
      {"the last column never steps right",
       {"...",
        "..0",
        "..."},
       0, 1, ATTACK, {RIGHT, LEFT},
       {"...",
        ".0.",
        "..."}},
      // Were the right line to run on into the next row, it would see the food at
      // its start and tie with the food below.
      {"the right edge does not wrap into the next row",
       {"..0",
        "+..",
        "...",
        "..+"},
       0, 4, SHARE, {},
       {"...",
        "+.0",
        "...",
        "..+"}},
      // Up holds two hunters (8), the other lines one each (4).
      {"an attacker heads for the most hunters",
       {"...1...",
        "...2...",
        ".......",
        "3..0..4",
        ".......",
        "...5...",
        "......."},
       0, 4, ATTACK, {},
       {"...1...",
        "...2...",
        "...0...",
        "3.....4",
        ".......",
        "...5...",
        "......."}},
      {"a sharer heads for the most hunters",
       {"...1...",
        "...2...",
        ".......",
        "3..0..4",
        ".......",
        "...5...",
        "......."},
       0, 4, SHARE, {},
       {"...1...",
        "...2...",
        "...0...",
        "3.....4",
        ".......",
        "...5...",
        "......."}},
      {"hunters count nothing to a hoarder",
       {"...1...",
        "...2...",
        ".......",
        "3..0..4",
        ".......",
        "...5...",
        "......."},
       0, 4, HOARD, {DOWN},
       {"...1...",
        "...2...",
        ".......",
        "3.....4",
        "...0...",
        "...5...",
        "......."}},
      {"hunters count nothing to an undecided hunter",
       {"...1...",
        "...2...",
        ".......",
        "3..0..4",
        ".......",
        "...5...",
        "......."},
       0, 4, UNDECIDED, {DOWN},
       {"...1...",
        "...2...",
        ".......",
        "3.....4",
        "...0...",
        "...5...",
        "......."}},
      // Hunter 7 sees food on the right at distances 6 and 8 and below at distance 2.
      {"range 3: only the food below is seen",
       {"..........",
        ".7.....+.+",
        "..........",
        ".+........"},
       7, 3, HOARD, {},
       {"..........",
        ".......+.+",
        ".7........",
        ".+........"}},
      {"range 7: one food each way, a tie",
       {"..........",
        ".7.....+.+",
        "..........",
        ".+........"},
       7, 7, HOARD, {UP},
       {".7........",
        ".......+.+",
        "..........",
        ".+........"}},
      {"range 9: both foods on the right",
       {"..........",
        ".7.....+.+",
        "..........",
        ".+........"},
       7, 9, HOARD, {},
       {"..........",
        "..7....+.+",
        "..........",
        ".+........"}},
      {"the largest range sees the whole grid",
       {"..........",
        ".7.....+.+",
        "..........",
        ".+........"},
       7, 2147483647, HOARD, {},
       {"..........",
        "..7....+.+",
        "..........",
        ".+........"}},
      {"the largest range from a corner",
       {"7...",
        "....",
        "...+"},
       7, 2147483647, ATTACK, {RIGHT},
       {".7..",
        "....",
        "...+"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextWorld world(c.before);
    std::vector<Hunter> hunters(10);
    world.place(hunters);
    Hunter& mover = hunters[static_cast<size_t>(c.mover)];
    setScores(mover, c.scores);
    const uint32_t seed = seedWhoseDrawsGive(c.draws, 5);
    RandomSource random(seed);

    mover.move(world.grid, c.visionRange, random);

    EXPECT_EQ(world.rows(), c.after);
    const TextWorld expected(c.after);
    const int32_t cell = world.shape().cellOf(mover.getX(), mover.getY());
    EXPECT_EQ(expected.grid[cell], c.mover) << "position does not match the grid";
    EXPECT_EQ(drawsTaken(RandomSource(seed), random), static_cast<int32_t>(c.draws.size()));
  }
}

// The grid changes at once: a hunter that moves later sees the earlier one where it went.
TEST(Movement, ALaterHunterSeesWhereAnEarlierOneWent) {
  TextWorld world({
      ".....",
      "..01.",
      ".....",
  });
  std::vector<Hunter> hunters(2);
  world.place(hunters);
  for (Hunter& hunter : hunters) setScores(hunter, ATTACK);
  // With vision 3, hunter 0 sees hunter 1 next to it (blocked) and falls back; it draws Left.
  // Hunter 1 then sees hunter 0 two squares to its left and follows without a draw.
  const uint32_t seed = seedWhoseDrawsGive({LEFT}, 5);
  RandomSource random(seed);

  hunters[0].move(world.grid, 3, random);
  hunters[1].move(world.grid, 3, random);

  EXPECT_EQ(world.rows(), (std::vector<std::string>{
                              ".....",
                              ".01..",
                              ".....",
                          }));
  EXPECT_EQ(drawsTaken(RandomSource(seed), random), 1);
}

}  // namespace hunters
