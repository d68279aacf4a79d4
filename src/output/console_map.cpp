#include "output/console_map.h"

#include <array>
#include <ostream>

#include "run/grid.h"
#include "run/run_parameters.h"

namespace {

// Erase the whole screen, then put the cursor at the top left.
constexpr char CLEAR_SCREEN[] = "\x1b[2J\x1b[H";

}  // namespace

char mapSymbol(int32_t cell, std::span<const Hunter> hunters) {
  if (cell == CELL_EMPTY) return ' ';
  if (cell == CELL_FOOD) return '+';
  const Hunter& hunter = hunters[cell];
  if (hunter.isAttacking()) return 'A';
  if (hunter.isSharing()) return 'S';
  if (hunter.isHoarding()) return 'H';
  return 'N';
}

void displayMap(std::span<const int32_t> grid, int32_t height, int32_t width,
                std::span<const Hunter> hunters, Console& console) {
  if (console.clearsScreen) console.out << CLEAR_SCREEN;
  // A row is built whole and written at once: the same bytes as one write per square.
  std::array<char, MAX_WORLD_WIDTH + 1> row{};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      row[x] = mapSymbol(grid[y * width + x], hunters);
    }
    row[width] = '\n';
    console.out.write(row.data(), width + 1);
    console.out.flush();
  }
}
