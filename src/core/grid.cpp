#include "core/grid.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace hunters {

namespace {

// Masks for a line update: PAST_MASKS[HALF - 1 - p + k] lets a change through
// to entry k exactly when k is past position p.
constexpr int32_t HALF = Grid::MAX_LINE + 1;
constexpr std::array<uint8_t, 2 * HALF> PAST_MASKS = [] {
  std::array<uint8_t, 2 * HALF> masks{};
  std::fill(masks.begin() + HALF, masks.end(), uint8_t{0xFF});
  return masks;
}();

// Adds `delta` to the entries of a line's running counts past `position`. The
// whole line is visited, the entries before it masked out: the same number of
// steps for every square, so the loop costs no mispredicted exits, and a
// whole line of bytes takes a few vector additions.
void addPast(uint8_t* line, int32_t entries, int32_t position, uint8_t delta) {
  const uint8_t* past = &PAST_MASKS[static_cast<size_t>(HALF - 1 - position)];
  for (int32_t k = 0; k < entries; ++k) line[k] = static_cast<uint8_t>(line[k] + (delta & past[k]));
}

// A line's entries, rounded up to whole 16-byte vectors, so that an update
// over the whole line leaves no odd entries at its end.
int32_t wholeVectors(int32_t entries) { return (entries + 15) / 16 * 16; }

}  // namespace

Grid::Grid(WorldShape shape)
    : shape_(shape),
      cells_(static_cast<size_t>(shape.squareCount()), CELL_EMPTY),
      rowStride_(wholeVectors(shape.width + 1)),
      columnStride_(wholeVectors(shape.height + 1)) {
  if (shape.width > MAX_LINE || shape.height > MAX_LINE) {
    throw std::length_error("a grid's lines are at most 255 squares long");
  }
  const auto rowEntries = static_cast<size_t>(shape.height) * rowStride_;
  const auto columnEntries = static_cast<size_t>(shape.width) * columnStride_;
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
    uint8_t& between = counts->rows[rowStart(y) + std::max(x, toX)];
    between = static_cast<uint8_t>(between + (x < toX ? -1 : 1));
    countAlongColumn(*counts, x, y, -1);
    countAlongColumn(*counts, toX, toY, 1);
  } else {
    uint8_t& between = counts->columns[columnStart(x) + std::max(y, toY)];
    between = static_cast<uint8_t>(between + (y < toY ? -1 : 1));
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
  addPast(&counts.rows[rowStart(y)], rowStride_, x, static_cast<uint8_t>(delta));
}

void Grid::countAlongColumn(RunningCounts& counts, int32_t x, int32_t y, int32_t delta) {
  addPast(&counts.columns[columnStart(x)], columnStride_, y, static_cast<uint8_t>(delta));
}

}  // namespace hunters
