#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A grid cell holds one of these marks, or the id (0 or more) of the hunter on it.
constexpr int32_t CELL_EMPTY = -2;
constexpr int32_t CELL_FOOD = -1;

// The world's squares, row by row: square (x, y) is cell y * width + x.
using Grid = std::vector<int32_t>;

constexpr int32_t cellIndex(int32_t x, int32_t y, int32_t width) { return y * width + x; }

// The cells orthogonally next to (x, y) that lie inside the grid, in the order
// left, right, up, down: the order in which hunters eat and meet.
struct Neighbours {
  std::array<int32_t, 4> cells{};
  int32_t count = 0;

  const int32_t* begin() const { return cells.data(); }
  const int32_t* end() const { return cells.data() + count; }
};

constexpr Neighbours neighboursOf(int32_t x, int32_t y, int32_t width, int32_t height) {
  Neighbours around;
  const int32_t here = cellIndex(x, y, width);
  if (x > 0) around.cells[around.count++] = here - 1;
  if (x < width - 1) around.cells[around.count++] = here + 1;
  if (y > 0) around.cells[around.count++] = here - width;
  if (y < height - 1) around.cells[around.count++] = here + width;
  return around;
}
