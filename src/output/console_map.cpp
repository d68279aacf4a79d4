#include "output/console_map.h"

#include <array>
#include <ostream>

#include "core/run_parameters.h"
#include "os/terminal.h"

namespace hunters {

void displayMap(std::span<const int32_t> grid, WorldShape shape, std::span<const Hunter> hunters,
                Console& console) {
  // A row is built whole and written at once: the same bytes as one write per square.
  std::array<char, MODEL_WORLD.width + 1> row{};
  for (int32_t y = 0; y < shape.height; ++y) {
    for (int32_t x = 0; x < shape.width; ++x) {
      row[x] = mapSymbol(grid[shape.cellOf(x, y)], hunters);
    }
    row[shape.width] = '\n';
    console.out.write(row.data(), shape.width + 1);
    console.out.flush();
  }
}

void ConsoleMap::show(const World& world) {
  displayMap(world.grid, world.shape(), world.hunters, console_);
  pauseFor(delay_);
}

void ConsoleMap::runEnded(const RunEnd&) { console_.out << '\n' << std::flush; }

}  // namespace hunters
