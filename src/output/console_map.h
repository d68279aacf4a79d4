#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>

#include "agents/hunter.h"
#include "core/grid.h"
#include "model/run_observer.h"
#include "output/strategy_styles.h"

namespace hunters {

// Standard output redirected to a file or a pipe: the dialogue, the maps alone
// (a terminal gets the terminal view instead) and the closing newline.
struct Console {
  std::ostream& out;
};

// Draws the grid's rows, one flush per row.
// Requires: shape.width <= MODEL_WORLD.width.
void displayMap(std::span<const int32_t> grid, WorldShape shape, std::span<const Hunter> hunters,
                Console& console);

// Shows the run on the console: the empty world first, then the world after
// every round, each map followed by the run's pause; a newline once it is over.
class ConsoleMap final : public RunObserver {
 public:
  ConsoleMap(Console& console, int32_t delayMilliseconds)
      : console_(console), delay_(delayMilliseconds) {}

  void runStarted(const RunParameters&, uint32_t, const World& world) override { show(world); }
  void roundEnded(int32_t, int32_t, const World& world) override { show(world); }
  void runEnded(const RunEnd&) override;

 private:
  void show(const World& world);

  Console& console_;
  int32_t delay_;
};

}  // namespace hunters
