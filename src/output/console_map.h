#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>

#include "agents/hunter.h"

// Standard output during the run: the map is the only thing written there.
struct Console {
  std::ostream& out;
  // Clear the screen before each map; only a terminal has a screen to clear,
  // so that redirected output holds the maps alone.
  bool clearsScreen;
};

// The character that shows cell value `cell`: blank, food, or the hunter's strategy.
char mapSymbol(int32_t cell, std::span<const Hunter> hunters);

// Clears the screen, then draws `height` rows of `width` characters, one flush per row.
// Requires: width <= MAX_WORLD_WIDTH.
void displayMap(std::span<const int32_t> grid, int32_t height, int32_t width,
                std::span<const Hunter> hunters, Console& console);
