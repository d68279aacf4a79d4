#include <algorithm>
#include <array>
#include <bit>

#include "agents/hunter.h"

namespace hunters {

namespace {

// Direction codes as the random fallback draws them: r % 5.
enum Direction : int32_t { LEFT = 0, UP = 1, RIGHT = 2, DOWN = 3, STAY = 4 };

struct Step {
  int32_t dx;
  int32_t dy;
};
constexpr std::array<Step, 4> STEPS{{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};

// The draws that may be taken from (x, y), as bits by direction code: a step
// onto an empty square inside the grid, and staying put. A side past the edge
// gives the hunter's own square, which is never empty.
uint32_t allowedDirections(const Grid& grid, int32_t x, int32_t y) {
  const std::array<int32_t, 4> around = cellsAround(x, y, grid.shape());
  // cellsAround gives left, right, up, down; direction codes go left, up, right, down.
  constexpr std::array<size_t, 4> SIDE_OF{0, 2, 1, 3};
  uint32_t allowed = 1u << STAY;
  for (int32_t direction = LEFT; direction <= DOWN; ++direction) {
    const bool open = grid[around[SIDE_OF[static_cast<size_t>(direction)]]] == CELL_EMPTY;
    allowed |= static_cast<uint32_t>(open) << direction;
  }
  return allowed;
}

bool isAllowed(uint32_t allowed, int32_t direction) { return (allowed >> direction & 1u) != 0; }

// The direction whose sum beats each of the other three, or STAY when the top is
// shared. Worked out on a mask of the lines that reach the top, without a
// branch per comparison: which line wins is anybody's guess.
int32_t strictBest(const std::array<int32_t, 4>& sums) {
  const int32_t top = std::max(std::max(sums[LEFT], sums[UP]), std::max(sums[RIGHT], sums[DOWN]));
  uint32_t atTop = 0;
  int32_t linesAtTop = 0;
  for (int32_t direction = LEFT; direction <= DOWN; ++direction) {
    atTop |= static_cast<uint32_t>(sums[direction] == top) << direction;
    linesAtTop += sums[direction] == top;
  }
  return linesAtTop == 1 ? std::countr_zero(atTop) : STAY;
}

// What a square holding another hunter is worth to `looker`: only hunters
// that attack or share go looking for company.
int32_t worthOfHunter(const Hunter& looker) {
  switch (looker.strategy()) {
    case Strategy::Attack:
      return SCORE_HUNTER_ATTACK;
    case Strategy::Share:
      return SCORE_HUNTER_SHARE;
    case Strategy::Hoard:
    case Strategy::Undecided:
      break;
  }
  return SCORE_HUNTER_HOARD;
}

// What each line is worth to a hunter looking from (x, y) with vision `range`,
// by direction code: the food and the hunters on the range - 1 squares out,
// cut at the edge of the grid: food is worth SCORE_FOOD to everyone, a
// hunter what it is worth to the looker.
std::array<int32_t, 4> lineSums(const Grid& grid, int32_t x, int32_t y, int32_t range,
                                int32_t hunterWorth) {
  const WorldShape shape = grid.shape();
  const int32_t reach = range - 1;
  const auto worth = [hunterWorth](LineTally seen) {
    return SCORE_FOOD * seen.food + hunterWorth * seen.hunters;
  };
  std::array<int32_t, 4> sums;
  sums[LEFT] = worth(grid.alongRow(y, x - std::min(reach, x), x));
  sums[UP] = worth(grid.alongColumn(x, y - std::min(reach, y), y));
  sums[RIGHT] = worth(grid.alongRow(y, x + 1, x + 1 + std::min(reach, shape.width - 1 - x)));
  sums[DOWN] = worth(grid.alongColumn(x, y + 1, y + 1 + std::min(reach, shape.height - 1 - y)));
  return sums;
}

}  // namespace

void Hunter::move(Grid& grid, int32_t visionRange, RandomSource& random) {
  const uint32_t allowed = allowedDirections(grid, x, y);
  // Hemmed in on all four sides, a hunter draws its way to staying put
  // whatever it sees: a crowd is full of such hunters, so it need not look.
  int32_t direction = STAY;
  if (allowed != 1u << STAY) {
    direction = strictBest(lineSums(grid, x, y, visionRange, worthOfHunter(*this)));
  }
  if (direction == STAY || !isAllowed(allowed, direction)) {
    do {
      direction = random.draw() % 5;
    } while (!isAllowed(allowed, direction));
  }
  if (direction == STAY) return;

  const Step step = STEPS[direction];
  grid.step(x, y, x + step.dx, y + step.dy);
  x = static_cast<uint8_t>(x + step.dx);
  y = static_cast<uint8_t>(y + step.dy);
}

}  // namespace hunters
