#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/prefetch.h"

namespace hunters {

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

// What a stretch of squares along a row or a column holds.
struct LineTally {
  int32_t food = 0;
  int32_t hunters = 0;
  constexpr bool operator==(const LineTally&) const = default;
};

// The world's squares, row by row. Beside the cells, the grid keeps running
// counts of the food and the hunters along every row and every column, so that
// a hunter's look down a line costs a few reads instead of a walk over each
// square of it. Every write goes through `put` or `step`, which keep the
// counts true.
class Grid {
 public:
  // The longest row or column a grid can have: what lies along a line is
  // counted in bytes.
  static constexpr int32_t MAX_LINE = 255;

  Grid() = default;
  // Every square empty. Throws std::length_error for a line past MAX_LINE.
  explicit Grid(WorldShape shape);
  // The squares given, row by row. Requires: one value per square.
  Grid(WorldShape shape, const std::vector<int32_t>& cells);

  WorldShape shape() const { return shape_; }
  int32_t size() const { return static_cast<int32_t>(cells_.size()); }
  int32_t operator[](int32_t cell) const { return cells_[cell]; }
  const int32_t* data() const { return cells_.data(); }
  const int32_t* begin() const { return cells_.data(); }
  const int32_t* end() const { return cells_.data() + cells_.size(); }

  void put(int32_t cell, int32_t value);
  // Moves what stands on square (x, y) to the empty square (toX, toY) next to
  // it. The same as two puts, but cheaper: along the line of the step, only
  // the count between the two squares changes.
  void step(int32_t x, int32_t y, int32_t toX, int32_t toY);
  // Empties every square.
  void clear();

  // How many squares hold food.
  int32_t foodCount() const { return foodCount_; }

  // What squares fromX to toX - 1 of row y hold.
  LineTally alongRow(int32_t y, int32_t fromX, int32_t toX) const {
    const int32_t from = rowStart(y) + fromX;
    const int32_t to = rowStart(y) + toX;
    return {food_.rows[to] - food_.rows[from], hunters_.rows[to] - hunters_.rows[from]};
  }
  // What squares fromY to toY - 1 of column x hold.
  LineTally alongColumn(int32_t x, int32_t fromY, int32_t toY) const {
    const int32_t from = columnStart(x) + fromY;
    const int32_t to = columnStart(x) + toY;
    return {food_.columns[to] - food_.columns[from], hunters_.columns[to] - hunters_.columns[from]};
  }

  // A hint, nothing else: fetches what a hunter on (x, y) reads to look
  // around and step, the squares next to it and the counts along its row and
  // column. In a large world these lie anywhere in a large grid.
  [[gnu::always_inline]] void prefetchAround(int32_t x, int32_t y) const {
    const int32_t here = shape_.cellOf(x, y);
    prefetch(&cells_[here]);
    if (y > 0) prefetch(&cells_[here - shape_.width]);
    if (y < shape_.height - 1) prefetch(&cells_[here + shape_.width]);
    for (const RunningCounts* counts : {&food_, &hunters_}) {
      prefetch(&counts->rows[rowStart(y) + x]);
      prefetch(&counts->columns[columnStart(x) + y]);
    }
  }

  // Equal cells; the counts follow from them.
  bool operator==(const Grid& other) const {
    return shape_ == other.shape_ && cells_ == other.cells_;
  }

 private:
  // The running counts of one kind of thing (food or hunters). Entry k of a
  // line's run counts its squares 0 to k - 1, so a row has width + 1 entries
  // and a column height + 1, padded to whole vectors.
  struct RunningCounts {
    std::vector<uint8_t> rows;
    std::vector<uint8_t> columns;
  };

  // The counts that a square holding `value` adds to; none for an empty one.
  RunningCounts* countsOf(int32_t value);
  // Adds `delta` to the counts of cell's row and column past the cell.
  void count(RunningCounts& counts, int32_t cell, int32_t delta);
  void countAlongRow(RunningCounts& counts, int32_t x, int32_t y, int32_t delta);
  void countAlongColumn(RunningCounts& counts, int32_t x, int32_t y, int32_t delta);
  int32_t rowStart(int32_t y) const { return y * rowStride_; }
  int32_t columnStart(int32_t x) const { return x * columnStride_; }

  WorldShape shape_;
  std::vector<int32_t> cells_;
  // How many entries each row's and each column's counts take.
  int32_t rowStride_ = 0;
  int32_t columnStride_ = 0;
  RunningCounts food_;
  RunningCounts hunters_;
  int32_t foodCount_ = 0;
};

// The cells next to (x, y), in the order left, right, up, down: the order in
// which hunters eat and meet. A side past the edge of the grid gives the cell
// of (x, y) itself, so that there are always four, picked without a branch.
constexpr std::array<int32_t, 4> cellsAround(int32_t x, int32_t y, WorldShape shape) {
  const int32_t here = shape.cellOf(x, y);
  return {x > 0 ? here - 1 : here, x < shape.width - 1 ? here + 1 : here,
          y > 0 ? here - shape.width : here, y < shape.height - 1 ? here + shape.width : here};
}

}  // namespace hunters
