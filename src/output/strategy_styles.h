#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "agents/hunter.h"
#include "agents/strategy.h"
#include "core/grid.h"

namespace hunters {

// How every output shows each kind of square: the map's letter, the page's and
// the charts' colour (from Okabe and Ito's palette, told apart with any colour
// vision, and mid-tone, so that it reads on a light and on a dark background)
// and the terminal's. The terminal's are readable on dark and on
// light backgrounds too: no yellow or cyan, and the hunters in bold, which
// also lifts blue off a black background.
struct SquareStyle {
  const char* name;  // the word a report uses: "attacking", ..., "food"
  char symbol;       // the console map's character
  const char* colour;
  const char* terminalColour;  // the escape code that sets it
};

// The colours of each strategy, in the order of STRATEGIES: an Undecided
// hunter shows in the terminal's own colour.
struct StrategyColours {
  Strategy strategy;
  const char* colour;
  const char* terminalColour;
};
inline constexpr std::array<StrategyColours, STRATEGIES.size()> STRATEGY_COLOURS{{
    {Strategy::Attack, "#d55e00", "\x1b[1;31m"},
    {Strategy::Share, "#0072b2", "\x1b[1;34m"},
    {Strategy::Hoard, "#cc79a7", "\x1b[1;35m"},
    {Strategy::Undecided, "#999999", "\x1b[1m"},
}};

// The hunters' styles, in the order of Strategy: the model's names and
// letters with their colours.
inline constexpr std::array<SquareStyle, STRATEGIES.size()> STRATEGY_STYLES = [] {
  std::array<SquareStyle, STRATEGIES.size()> styles{};
  for (size_t s = 0; s < STRATEGIES.size(); ++s) {
    const StrategyColours& colours = STRATEGY_COLOURS[s];
    styles[s] = {STRATEGIES[s].name, STRATEGIES[s].letter, colours.colour, colours.terminalColour};
  }
  return styles;
}();
static_assert([] {
  for (size_t s = 0; s < STRATEGIES.size(); ++s) {
    if (STRATEGY_COLOURS[s].strategy != STRATEGIES[s].strategy) return false;
  }
  return true;
}());

inline constexpr SquareStyle FOOD_STYLE{"food", '+', "#3f9a3a", "\x1b[32m"};

// The style of what stands on `cell`; null for an empty square.
inline const SquareStyle* styleOfCell(int32_t cell, std::span<const Hunter> hunters) {
  if (cell == CELL_EMPTY) return nullptr;
  if (cell == CELL_FOOD) return &FOOD_STYLE;
  return &STRATEGY_STYLES[strategyIndex(hunters[cell].strategy())];
}

// The character that shows cell value `cell` on a map: blank, food, or the
// hunter's strategy.
inline char mapSymbol(int32_t cell, std::span<const Hunter> hunters) {
  const SquareStyle* style = styleOfCell(cell, hunters);
  return style != nullptr ? style->symbol : ' ';
}

}  // namespace hunters
