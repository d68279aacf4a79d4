#pragma once

#include <array>

#include "agents/hunter.h"

namespace hunters {

// How the page and its charts show each kind of square: one fixed colour per
// strategy, mid-tone so that it reads on a light and on a dark background.
struct SquareStyle {
  const char* name;  // the word a report uses: "attacking", ..., "food"
  char symbol;       // the console map's character
  const char* colour;
};

// The hunters' styles, in the order of Strategy.
inline constexpr std::array<SquareStyle, 4> STRATEGY_STYLES{{
    {"attacking", 'A', "#d64541"},
    {"sharing", 'S', "#1e88e5"},
    {"hoarding", 'H', "#b4329a"},
    {"undecided", 'N', "#8c8c8c"},
}};

inline constexpr SquareStyle FOOD_STYLE{"food", '+', "#3f9a3a"};

inline const SquareStyle& styleOf(Strategy strategy) {
  return STRATEGY_STYLES[static_cast<size_t>(strategy)];
}

}  // namespace hunters
