#include "run/grid.h"

#include <algorithm>

namespace {

// Adds `delta` to the entries of a line's running counts past `position`. The
// whole line is visited, with the entries before masked out: the same number
// of steps for every square, so the loop costs no mispredicted exits.
void addPast(int32_t* line, int32_t entries, int32_t position, int32_t delta) {
  // position - k is negative exactly past the position, and shifting its sign
  // bit across gives a mask; a plain comparison lets the compiler split the
  // loop in two at the position, bringing the varying exits back.
  for (int32_t k = 0; k < entries; ++k) line[k] += delta & ((position - k) >> 31);
}

}  // namespace

Grid::Grid(WorldShape shape)
    : shape_(shape), cells_(static_cast<size_t>(shape.squareCount()), CELL_EMPTY) {
  const auto rowEntries = static_cast<size_t>(shape.height) * (shape.width + 1);
  const auto columnEntries = static_cast<size_t>(shape.width) * (shape.height + 1);
  for (RunningCounts* counts : {&food_, &hunters_}) {
    counts->rows.assign(rowEntries, 0);
    counts->columns.assign(columnEntries, 0);
  }
}

Grid::Grid(WorldShape shape, const std::vector<int32_t>& cells) : Grid(shape) {
  for (int32_t cell = 0; cell < size(); ++cell) put(cell, cells[cell]);
}

void Grid::put(int32_t cell, int32_t value) {
  int32_t& square = cells_[cell];
  if (RunningCounts* before = countsOf(square)) count(*before, cell, -1);
  if (RunningCounts* after = countsOf(value)) count(*after, cell, 1);
  foodCount_ += (value == CELL_FOOD) - (square == CELL_FOOD);
  square = value;
}

void Grid::step(int32_t x, int32_t y, int32_t toX, int32_t toY) {
  const int32_t value = cells_[shape_.cellOf(x, y)];
  cells_[shape_.cellOf(x, y)] = CELL_EMPTY;
  cells_[shape_.cellOf(toX, toY)] = value;
  RunningCounts* counts = countsOf(value);
  if (counts == nullptr) return;
  // Entry k counts the squares before k. Along the line of the step, leaving
  // x for x + 1 takes the thing out of entry x + 1 alone, and leaving x for
  // x - 1 adds it to entry x alone; the two lines across it change past it.
  if (y == toY) {
    counts->rows[rowStart(y) + std::max(x, toX)] += x < toX ? -1 : 1;
    countAlongColumn(*counts, x, y, -1);
    countAlongColumn(*counts, toX, toY, 1);
  } else {
    counts->columns[columnStart(x) + std::max(y, toY)] += y < toY ? -1 : 1;
    countAlongRow(*counts, x, y, -1);
    countAlongRow(*counts, toX, toY, 1);
  }
}

void Grid::clear() {
  std::fill(cells_.begin(), cells_.end(), CELL_EMPTY);
  foodCount_ = 0;
  for (RunningCounts* counts : {&food_, &hunters_}) {
    std::fill(counts->rows.begin(), counts->rows.end(), 0);
    std::fill(counts->columns.begin(), counts->columns.end(), 0);
  }
}

Grid::RunningCounts* Grid::countsOf(int32_t value) {
  if (value == CELL_FOOD) return &food_;
  return value >= 0 ? &hunters_ : nullptr;
}

void Grid::count(RunningCounts& counts, int32_t cell, int32_t delta) {
  const int32_t x = cell % shape_.width;
  const int32_t y = cell / shape_.width;
  countAlongRow(counts, x, y, delta);
  countAlongColumn(counts, x, y, delta);
}

// Entry k of a line counts the squares before k: those past (x, y) change.
void Grid::countAlongRow(RunningCounts& counts, int32_t x, int32_t y, int32_t delta) {
  addPast(&counts.rows[rowStart(y)], shape_.width + 1, x, delta);
}

void Grid::countAlongColumn(RunningCounts& counts, int32_t x, int32_t y, int32_t delta) {
  addPast(&counts.columns[columnStart(x)], shape_.height + 1, y, delta);
}
