#include <algorithm>
#include <array>

#include "agents/hunter.h"

namespace {

// Direction codes as the random fallback draws them: r % 5.
enum Direction : int32_t { LEFT = 0, UP = 1, RIGHT = 2, DOWN = 3, STAY = 4 };

struct Step {
  int32_t dx;
  int32_t dy;
};
constexpr std::array<Step, 4> STEPS{{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};

// How many squares lie beyond (x, y) in `direction` before the edge.
int32_t squaresToEdge(int32_t direction, int32_t x, int32_t y, WorldShape shape) {
  switch (direction) {
    case LEFT:
      return x;
    case UP:
      return y;
    case RIGHT:
      return shape.width - 1 - x;
    default:
      return shape.height - 1 - y;
  }
}

bool isStepAllowed(std::span<const int32_t> grid, int32_t direction, int32_t x, int32_t y,
                   WorldShape shape, int32_t emptyMark) {
  if (direction == STAY) return true;
  if (squaresToEdge(direction, x, y, shape) == 0) return false;
  const Step step = STEPS[direction];
  return grid[shape.cellOf(x + step.dx, y + step.dy)] == emptyMark;
}

// The direction whose sum beats each of the other three, or STAY when the top is shared.
int32_t strictBest(const std::array<int32_t, 4>& sums) {
  const auto best = std::max_element(sums.begin(), sums.end());
  if (std::count(sums.begin(), sums.end(), *best) > 1) return STAY;
  return static_cast<int32_t>(best - sums.begin());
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

// The worth of one seen cell, as selections rather than branches: on a crowded
// grid empty squares and hunters follow each other at random, and a scan looks
// at dozens of cells per hunter and round.
int32_t cellWorth(int32_t cell, int32_t emptyMark, int32_t foodMark, int32_t hunterWorth) {
  const int32_t taken = cell == foodMark ? SCORE_FOOD : hunterWorth;
  return cell == emptyMark ? 0 : taken;
}

}  // namespace

int32_t Hunter::scoreCell(std::span<const int32_t> grid, WorldShape shape, int32_t emptyMark,
                          int32_t foodMark, int32_t cx, int32_t cy) const {
  return cellWorth(grid[shape.cellOf(cx, cy)], emptyMark, foodMark, worthOfHunter(*this));
}

void Hunter::move(std::span<int32_t> grid, WorldShape shape, int32_t emptyMark, int32_t foodMark,
                  RandomSource& random) {
  // Each line's sum of scoreCell, with the looker's view of hunters worked out
  // once. A range of r shows r - 1 squares per line; past the edge there is
  // nothing to add, so a huge range costs no more than the grid's size.
  const int32_t hunterWorth = worthOfHunter(*this);
  std::array<int32_t, 4> sums{};
  for (int32_t direction = LEFT; direction <= DOWN; ++direction) {
    const Step step = STEPS[direction];
    const int32_t seen = std::min(visionRange - 1, squaresToEdge(direction, x, y, shape));
    int32_t sum = 0;
    for (int32_t d = 1; d <= seen; ++d) {
      const int32_t cell = grid[shape.cellOf(x + d * step.dx, y + d * step.dy)];
      sum += cellWorth(cell, emptyMark, foodMark, hunterWorth);
    }
    sums[direction] = sum;
  }

  int32_t direction = strictBest(sums);
  if (direction == STAY || !isStepAllowed(grid, direction, x, y, shape, emptyMark)) {
    do {
      direction = random.draw() % 5;
    } while (!isStepAllowed(grid, direction, x, y, shape, emptyMark));
  }
  if (direction == STAY) return;

  const Step step = STEPS[direction];
  grid[shape.cellOf(x, y)] = emptyMark;
  x += step.dx;
  y += step.dy;
  grid[shape.cellOf(x, y)] = id;
}
