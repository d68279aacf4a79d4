#pragma once

#include <array>
#include <cstddef>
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

// How the grid keeps its running counts along a line (see Grid), shared by
// the reads here and the writes in grid.cpp.
namespace line_counts {
// How many squares of a line make a block of its running counts.
constexpr int32_t BLOCK = 16;
// A count holds food in its low byte and hunters in its high byte: a line
// has at most 255 squares, so neither spills into the other, and one
// subtraction tallies both.
using Count = uint16_t;
constexpr Count FOOD_UNIT = 1;
constexpr Count HUNTER_UNIT = 256;
// The block of entry or square k, which is never negative: a shift.
constexpr int32_t blockOf(int32_t k) {
  return static_cast<int32_t>(static_cast<uint32_t>(k) / BLOCK);
}
}  // namespace line_counts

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
  // it. The same as two puts, but cheaper: along the line of the step, the
  // count between the two squares is mostly all that changes.
  void step(int32_t x, int32_t y, int32_t toX, int32_t toY);
  // Empties every square.
  void clear();

  // How many squares hold food.
  int32_t foodCount() const { return foodCount_; }

  // What squares fromX to toX - 1 of row y hold.
  LineTally alongRow(int32_t y, int32_t fromX, int32_t toX) const {
    return tallyBetween(&rows_[rowStart(y)], fromX, toX);
  }
  // What squares fromY to toY - 1 of column x hold.
  LineTally alongColumn(int32_t x, int32_t fromY, int32_t toY) const {
    return tallyBetween(&columns_[columnStart(x)], fromY, toY);
  }

  // A hint, nothing else: fetches what a hunter on (x, y) reads to look
  // around and step, the squares next to it and the counts along its row and
  // column. In a large world these lie anywhere in a large grid.
  [[gnu::always_inline]] void prefetchAround(int32_t x, int32_t y) const {
    const int32_t here = shape_.cellOf(x, y);
    prefetch(&cells_[here]);
    if (y > 0) prefetch(&cells_[here - shape_.width]);
    if (y < shape_.height - 1) prefetch(&cells_[here + shape_.width]);
    prefetch(&rows_[rowStart(y)]);
    prefetch(&rows_[rowStart(y) + BLOCK + x]);
    prefetch(&columns_[columnStart(x)]);
    prefetch(&columns_[columnStart(x) + BLOCK + y]);
  }

  // Equal cells; the counts follow from them.
  bool operator==(const Grid& other) const {
    return shape_ == other.shape_ && cells_ == other.cells_;
  }

 private:
  using Count = line_counts::Count;
  static constexpr int32_t BLOCK = line_counts::BLOCK;

  // What squares 0 to k - 1 of the line whose counts start at `line` hold.
  // A line's counts are kept in two levels, so that a change costs the same
  // few vector additions on a line of any length: they open with the block
  // counts, entry b the squares before block b, and go on with an entry for
  // every k from 0 to the line's length, the squares from the start of k's
  // block up to k - 1.
  static Count countBefore(const Count* line, int32_t k) {
    return line[line_counts::blockOf(k)] + line[BLOCK + k];
  }
  static LineTally tallyBetween(const Count* line, int32_t from, int32_t to) {
    const auto both = static_cast<Count>(countBefore(line, to) - countBefore(line, from));
    return {both % line_counts::HUNTER_UNIT, both / line_counts::HUNTER_UNIT};
  }

  // The unit a square holding `value` counts as; 0 for an empty one.
  static Count unitOf(int32_t value);
  // Adds `delta` units to the counts of cell's row and column past the cell.
  void count(int32_t cell, Count delta);
  int32_t rowStart(int32_t y) const { return y * rowStride_; }
  int32_t columnStart(int32_t x) const { return x * columnStride_; }

  WorldShape shape_;
  std::vector<int32_t> cells_;
  // How many counts each row and each column takes.
  int32_t rowStride_ = 0;
  int32_t columnStride_ = 0;
  std::vector<Count> rows_;
  std::vector<Count> columns_;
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
