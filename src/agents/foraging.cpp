#include "agents/hunter.h"
#include "run/arithmetic.h"
#include "run/grid.h"

void Hunter::eat(std::span<int32_t> grid, WorldShape shape, int32_t emptyMark, int32_t foodMark,
                 int32_t amount) {
  for (const int32_t cell : neighboursOf(x, y, shape)) {
    int32_t& square = grid[cell];
    if (square != foodMark) continue;
    food = addSaturated(food, amount);
    square = emptyMark;
  }
}
