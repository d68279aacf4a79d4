#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A grid cell holds one of these marks, or the id (0 or more) of the hunter on it.
constexpr int32_t CELL_EMPTY = -2;
constexpr int32_t CELL_FOOD = -1;

// The world's size. Width and height always travel together, so that no call
// can take them in the wrong order.
struct WorldShape {
  int32_t width = 0;
  int32_t height = 0;

  constexpr int32_t squareCount() const { return width * height; }
  // Square (x, y) is cell y * width + x of the grid.
  constexpr int32_t cellOf(int32_t x, int32_t y) const { return y * width + x; }
  constexpr bool operator==(const WorldShape&) const = default;
};

// The world's squares, row by row.
using Grid = std::vector<int32_t>;

// The cells orthogonally next to (x, y) that lie inside the grid, in the order
// left, right, up, down: the order in which hunters eat and meet.
struct Neighbours {
  std::array<int32_t, 4> cells{};
  int32_t count = 0;

  const int32_t* begin() const { return cells.data(); }
  const int32_t* end() const { return cells.data() + count; }
};

constexpr Neighbours neighboursOf(int32_t x, int32_t y, WorldShape shape) {
  Neighbours around;
  const int32_t here = shape.cellOf(x, y);
  if (x > 0) around.cells[around.count++] = here - 1;
  if (x < shape.width - 1) around.cells[around.count++] = here + 1;
  if (y > 0) around.cells[around.count++] = here - shape.width;
  if (y < shape.height - 1) around.cells[around.count++] = here + shape.width;
  return around;
}
