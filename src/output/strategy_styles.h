#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "agents/hunter.h"
#include "core/grid.h"

namespace hunters {

// How every output shows each kind of square: the map's letter, the page's and
// the charts' colour (mid-tone, so that it reads on a light and on a dark
// background) and the terminal's. The terminal's are readable on dark and on
// light backgrounds too: no yellow or cyan, and the hunters in bold, which
// also lifts blue off a black background.
struct SquareStyle {
  const char* name;  // the word a report uses: "attacking", ..., "food"
  char symbol;       // the console map's character
  const char* colour;
  const char* terminalColour;  // the escape code that sets it
};

// The hunters' styles, in the order of Strategy: an Undecided hunter shows N,
// in the terminal's own colour.
inline constexpr std::array<SquareStyle, 4> STRATEGY_STYLES{{
    {"attacking", 'A', "#d64541", "\x1b[1;31m"},
    {"sharing", 'S', "#1e88e5", "\x1b[1;34m"},
    {"hoarding", 'H', "#b4329a", "\x1b[1;35m"},
    {"undecided", 'N', "#8c8c8c", "\x1b[1m"},
}};
static_assert(static_cast<size_t>(Strategy::Undecided) == STRATEGY_STYLES.size() - 1);

inline constexpr SquareStyle FOOD_STYLE{"food", '+', "#3f9a3a", "\x1b[32m"};

// The style of what stands on `cell`; null for an empty square.
inline const SquareStyle* styleOfCell(int32_t cell, std::span<const Hunter> hunters) {
  if (cell == CELL_EMPTY) return nullptr;
  if (cell == CELL_FOOD) return &FOOD_STYLE;
  return &STRATEGY_STYLES[static_cast<size_t>(hunters[cell].strategy())];
}

// The character that shows cell value `cell` on a map: blank, food, or the
// hunter's strategy.
inline char mapSymbol(int32_t cell, std::span<const Hunter> hunters) {
  const SquareStyle* style = styleOfCell(cell, hunters);
  return style != nullptr ? style->symbol : ' ';
}

}  // namespace hunters
