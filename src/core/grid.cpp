#include "core/grid.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace hunters {

namespace {

using line_counts::BLOCK;
using line_counts::blockOf;
using line_counts::Count;

// Masks for a block update: PAST_MASKS[BLOCK - 1 - p + k] lets a change
// through to entry k exactly when k is past position p.
constexpr std::array<Count, 2 * BLOCK> PAST_MASKS = [] {
  std::array<Count, 2 * BLOCK> masks{};
  std::fill(masks.begin() + BLOCK, masks.end(), Count{0xFFFF});
  return masks;
}();

// Adds `delta` to the entries of one block past `position`. The whole block
// is visited, the entries before it masked out: a few vector additions, and
// no branch to mispredict. The block is worked on in a copy: on the entries
// in place, clang for WebAssembly adds them one by one.
[[gnu::always_inline]] inline void addPastInBlock(Count* entries, int32_t position, Count delta) {
  const Count* past = &PAST_MASKS[static_cast<size_t>(BLOCK - 1 - position)];
  std::array<Count, BLOCK> block;
  std::copy_n(entries, BLOCK, block.begin());
  for (size_t k = 0; k < block.size(); ++k)
    block[k] = static_cast<Count>(block[k] + (delta & past[k]));
  std::copy_n(block.begin(), BLOCK, entries);
}

// Counts a change of `delta` to square `square` of the line whose counts
// start at `line`: into the block counts past the square's block, and into
// the entries past it in its own block. Counts are 16-bit numbers that wrap:
// a count is food + 256 x hunters, each from 0 to 255, so adding a unit's
// two's complement takes exactly one away. Always inlined: as a call of its
// own, it left the explorer's page about 7 % slower in Chromium, whose
// compiler inlines by what it sees at run time.
[[gnu::always_inline]] inline void addPast(Count* line, int32_t square, Count delta) {
  const int32_t block = blockOf(square);
  addPastInBlock(line, block, delta);
  addPastInBlock(line + BLOCK + block * BLOCK, square - block * BLOCK, delta);
}

// Steps something counted as `unit` from square `from` to square `to` next
// to it, along the line whose counts start at `line`. Within a block only
// the entry between the two squares changes: leaving k for k + 1 takes it
// out of entry k + 1, leaving k for k - 1 adds it to entry k. Across a
// block's edge, it is counted out of one square and into the other.
void stepAlong(Count* line, int32_t from, int32_t to, Count unit) {
  if (blockOf(from) != blockOf(to)) {
    addPast(line, from, static_cast<Count>(-unit));
    addPast(line, to, unit);
    return;
  }
  Count& between = line[BLOCK + std::max(from, to)];
  between = static_cast<Count>(from < to ? between - unit : between + unit);
}

// A line's counts: the block counts, then an entry for each of its squares
// and one past the last, rounded up to whole blocks, so that an update
// leaves no odd entries at the end.
int32_t lineStride(int32_t squares) { return BLOCK + (squares + BLOCK) / BLOCK * BLOCK; }

}  // namespace

Grid::Grid(WorldShape shape)
    : shape_(shape),
      cells_(static_cast<size_t>(shape.squareCount()), CELL_EMPTY),
      rowStride_(lineStride(shape.width)),
      columnStride_(lineStride(shape.height)) {
  if (shape.width > MAX_LINE || shape.height > MAX_LINE) {
    throw std::length_error("a grid's lines are at most 255 squares long");
  }
  rows_.assign(static_cast<size_t>(shape.height) * rowStride_, 0);
  columns_.assign(static_cast<size_t>(shape.width) * columnStride_, 0);
}

Grid::Grid(WorldShape shape, const std::vector<int32_t>& cells) : Grid(shape) {
  for (int32_t cell = 0; cell < size(); ++cell) put(cell, cells[cell]);
}

void Grid::put(int32_t cell, int32_t value) {
  int32_t& square = cells_[cell];
  count(cell, static_cast<Count>(unitOf(value) - unitOf(square)));
  foodCount_ += (value == CELL_FOOD) - (square == CELL_FOOD);
  square = value;
}

void Grid::step(int32_t x, int32_t y, int32_t toX, int32_t toY) {
  const int32_t value = cells_[shape_.cellOf(x, y)];
  cells_[shape_.cellOf(x, y)] = CELL_EMPTY;
  cells_[shape_.cellOf(toX, toY)] = value;
  const Count unit = unitOf(value);
  // Along the line of the step, mostly one entry changes; the two lines
  // across it change past the step.
  if (y == toY) {
    stepAlong(&rows_[rowStart(y)], x, toX, unit);
    addPast(&columns_[columnStart(x)], y, static_cast<Count>(-unit));
    addPast(&columns_[columnStart(toX)], toY, unit);
  } else {
    stepAlong(&columns_[columnStart(x)], y, toY, unit);
    addPast(&rows_[rowStart(y)], x, static_cast<Count>(-unit));
    addPast(&rows_[rowStart(toY)], toX, unit);
  }
}

void Grid::clear() {
  std::fill(cells_.begin(), cells_.end(), CELL_EMPTY);
  foodCount_ = 0;
  std::fill(rows_.begin(), rows_.end(), 0);
  std::fill(columns_.begin(), columns_.end(), 0);
}

Grid::Count Grid::unitOf(int32_t value) {
  if (value == CELL_FOOD) return line_counts::FOOD_UNIT;
  return value >= 0 ? line_counts::HUNTER_UNIT : 0;
}

void Grid::count(int32_t cell, Count delta) {
  if (delta == 0) return;
  const int32_t x = cell % shape_.width;
  const int32_t y = cell / shape_.width;
  addPast(&rows_[rowStart(y)], x, delta);
  addPast(&columns_[columnStart(x)], y, delta);
}

}  // namespace hunters
