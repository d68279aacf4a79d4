#include "agents/hunter.h"
#include "core/arithmetic.h"
#include "core/grid.h"

namespace hunters {

void Hunter::eat(Grid& grid, int32_t amount) {
  // Most rounds of a generation come after its food has all been eaten.
  if (grid.foodCount() == 0) return;
  // Its own cell, given for a side past the edge, never holds food.
  for (const int32_t cell : cellsAround(x, y, grid.shape())) {
    if (grid[cell] != CELL_FOOD) continue;
    food = addSaturated(food, amount);
    grid.put(cell, CELL_EMPTY);
  }
}

}  // namespace hunters
